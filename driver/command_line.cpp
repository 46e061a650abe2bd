// Options and the input path.
#include "driver/command_line.h"

#include <cstring>
#include <string>
#include <vector>

#ifndef REMTAB_VERSION
// Turns the arguments into a CommandLine and supplies the usage and version texts.
// parseCommandLine walks the arguments once, collecting files and handing options to readOption,
// which may move the shared index on to take a value from the next argument. A refusal travels
// back as false with `problem` set, and parseCommandLine turns that into kBad. The format names in
// the usage and in the error message both come from outputFormats().
#define REMTAB_VERSION "0"
#endif

namespace {

constexpr const char* kUsageHead =
    "use: remtab filename\n"
    "     remtab [OPTION...] FILE\n"
    "Lists every IR code of a remote control's configuration FILE. By default it\n"
    "writes the report beside FILE: FILE cut at its last \".\" plus \".txt\".\n"
    "  --format=FORMAT    one of these (the path then ends in its extension):\n";

constexpr const char* kUsageTail =
    "  -o, --output=PATH  write to PATH instead; \"-\" is standard output (messages\n"
    "                     then go to standard error)\n"
    "  --help             show this text and exit\n"
    "  --version          show the version and exit\n";

std::string formatLines() {
  std::string lines;
  for (const FormatInfo& info : outputFormats()) {
    std::string line = std::string("      ") + info.name;
    // Pads to a fixed column, but resize would also cut: after the six blanks there is room for a
    // name of 11 characters.
    line.resize(17, ' ');
    line += info.extension;
    line.resize(30, ' ');
    lines += line + info.summary + "\n";
  }
  return lines;
}

std::string formatNames() {
  std::string names;
  for (const FormatInfo& info : outputFormats()) {
    if (!names.empty()) names += ", ";
    names += info.name;
  }
  return names;
}

bool readFormat(const std::string& name, CommandLine* line) {
  const FormatInfo* info = formatNamed(name);
  if (info == nullptr) {
    line->problem = "unknown format \"" + name + "\" (" + formatNames() + ")";
    return false;
  }
  line->format = info->format;
  return true;
}

// "--name=value" or "--name value": the value, taking the next argument if needed.
bool valueOf(const std::string& arg, const std::string& name, int argc, const char* const* argv,
             int* i, std::string* value, CommandLine* line) {
  // For "--format=json" the name is 8 long, arg[8] is '=' and the value starts at 9. "--format="
  // gives an empty value, not a missing one.
  if (arg.size() > name.size() && arg[name.size()] == '=') {
    *value = arg.substr(name.size() + 1);
    return true;
  }
  if (*i + 1 >= argc) {
    line->problem = "option " + name + " needs a value";
    return false;
  }
  *value = argv[++*i];
  return true;
}

// The character after the name must be '=' or the end, so "--formats=json" does not pass as
// --format.
bool isLongOption(const std::string& arg, const std::string& name) {
  return arg.compare(0, name.size(), name) == 0 &&
         (arg.size() == name.size() || arg[name.size()] == '=');
}

// One option at argv[*i]. False on a bad option (the problem set).
bool readOption(int argc, const char* const* argv, int* i, CommandLine* line) {
  const std::string arg = argv[*i];
  std::string value;
  if (arg == "--help") {
    line->action = CommandLine::Action::kHelp;
  } else if (arg == "--version") {
    line->action = CommandLine::Action::kVersion;
  } else if (isLongOption(arg, "--format")) {
    return valueOf(arg, "--format", argc, argv, i, &value, line) && readFormat(value, line);
  } else if (isLongOption(arg, "--output")) {
    if (!valueOf(arg, "--output", argc, argv, i, &line->output, line)) return false;
  } else if (arg.compare(0, 2, "-o") == 0) {
    if (arg.size() > 2) {
      line->output = arg.substr(2);
    } else if (*i + 1 < argc) {
      line->output = argv[++*i];
    } else {
      line->problem = "option -o needs a value";
      return false;
    }
  } else {
    line->problem = "unknown option \"" + arg + "\"";
    return false;
  }
  // An empty `output` means a path derived from the input, so an empty path given by option is
  // refused rather than taken for no option.
  if (line->output.empty() && (isLongOption(arg, "--output") || arg.compare(0, 2, "-o") == 0)) {
    line->problem = "the output path is empty";
    return false;
  }
  return true;
}

}  // namespace

CommandLine parseCommandLine(int argc, const char* const* argv) {
  CommandLine line;
  std::vector<std::string> files;
  bool optionsEnd = false;
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    // A lone "-" is a file name; so is an empty argument, whose first character is the terminating
    // null.
    if (optionsEnd || arg[0] != '-' || std::strcmp(arg, "-") == 0) {
      files.push_back(arg);
      continue;
    }
    // Set before the option is read, so it holds for a refused one too.
    line.hasOptions = true;
    if (std::strcmp(arg, "--") == 0) {
      optionsEnd = true;
    } else if (!readOption(argc, argv, &i, &line)) {
      line.action = CommandLine::Action::kBad;
      return line;
    }
    // Leaves before the files are counted, so --help works with none or several; a bad option
    // ahead of it still wins.
    if (line.action != CommandLine::Action::kRun) return line;
  }
  if (files.size() != 1) {
    line.action = CommandLine::Action::kBad;
    line.problem = files.empty() ? "no FILE given" : "more than one FILE given";
    return line;
  }
  line.input = files[0];
  return line;
}

const char* usageText() {
  // Static, so the returned pointer stays valid after the call.
  static const std::string kUsage = kUsageHead + formatLines() + kUsageTail;
  return kUsage.c_str();
}

std::string versionText() {
  return std::string("remtab ") + REMTAB_VERSION + "\n";
}
