// Reading the command line: options in either spelling, the one FILE, and the
// reason for every command line that is refused.
#include "driver/command_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Checks parseCommandLine by running lists of arguments through parsed(), which puts the program
// name in front because parsing starts at index 1. Two tables cover accepted and refused command
// lines; shorter tests cover help, version and the start of the usage text. No file is opened, so
// the names in the tables need not exist.
CommandLine parsed(std::vector<const char*> args) {
  args.insert(args.begin(), "remtab");
  return parseCommandLine(static_cast<int>(args.size()), args.data());
}

using Action = CommandLine::Action;

TEST(CommandLine, AcceptedForms) {
  struct Case {
    std::vector<const char*> args;
    OutputFormat format;
    // Empty when no option names a path; parsing leaves the derived path to its caller.
    const char* output;
    const char* input;
  };
  const Case cases[] = {
      {{"living.cfg"}, OutputFormat::kReport, "", "living.cfg"},
      {{"--format=json", "living.cfg"}, OutputFormat::kJson, "", "living.cfg"},
      {{"living.cfg", "--format", "lirc"}, OutputFormat::kLirc, "", "living.cfg"},
      {{"--format=report", "-o", "out.txt", "a.cfg"}, OutputFormat::kReport, "out.txt", "a.cfg"},
      {{"-oout.json", "--format=json", "a.cfg"}, OutputFormat::kJson, "out.json", "a.cfg"},
      {{"--output=-", "a.cfg"}, OutputFormat::kReport, "-", "a.cfg"},
      {{"--output", "x y", "a.cfg"}, OutputFormat::kReport, "x y", "a.cfg"},
      {{"-o", "-", "-"}, OutputFormat::kReport, "-", "-"},  // a file named "-"
      {{"--", "--help"}, OutputFormat::kReport, "", "--help"},
  };
  for (const Case& c : cases) {
    const CommandLine line = parsed(c.args);
    // A row needs at least one argument here, since args[0] labels the failures.
    EXPECT_EQ(line.action, Action::kRun) << c.args[0] << " " << line.problem;
    EXPECT_EQ(line.format, c.format) << c.args[0];
    EXPECT_EQ(line.output, c.output) << c.args[0];
    EXPECT_EQ(line.input, c.input) << c.args[0];
  }
}

TEST(CommandLine, HelpAndVersionWinOverTheRest) {
  EXPECT_EQ(parsed({"--help"}).action, Action::kHelp);
  // Two files would be refused, but --help returns before they are counted.
  EXPECT_EQ(parsed({"a.cfg", "b.cfg", "--help"}).action, Action::kHelp);
  EXPECT_EQ(parsed({"--version"}).action, Action::kVersion);
  // rfind with position 0 can match at the start alone, so 0 means the text begins with this.
  EXPECT_EQ(versionText().rfind("remtab ", 0), 0u);
}

TEST(CommandLine, RefusedWithAReason) {
  struct Case {
    std::vector<const char*> args;
    bool hasOptions;
    const char* problem;
  };
  const Case cases[] = {
      {{}, false, "no FILE given"},
      {{"a.cfg", "b.cfg"}, false, "more than one FILE given"},
      {{"--format=json"}, true, "no FILE given"},
      {{"--format=json", "a", "b"}, true, "more than one FILE given"},
      {{"-x", "a.cfg"}, true, "unknown option \"-x\""},
      {{"--formats=json", "a.cfg"}, true, "unknown option \"--formats=json\""},
      {{"--format=xml", "a.cfg"},
       true,
       "unknown format \"xml\" (report, json, lirc, csv, flipper, broadlink, arduino)"},
      {{"a.cfg", "--format"}, true, "option --format needs a value"},
      {{"a.cfg", "-o"}, true, "option -o needs a value"},
      {{"a.cfg", "--output"}, true, "option --output needs a value"},
      {{"--output=", "a.cfg"}, true, "the output path is empty"},
  };
  for (const Case& c : cases) {
    const CommandLine line = parsed(c.args);
    // Labelled by the reason, not by args[0], because the first row has no arguments.
    EXPECT_EQ(line.action, Action::kBad) << c.problem;
    // Compared whole: the unknown format row spells out the names outputFormats() gives, in order,
    // so a new format changes it.
    EXPECT_EQ(line.problem, c.problem);
    EXPECT_EQ(line.hasOptions, c.hasOptions) << c.problem;
  }
}

TEST(CommandLine, UsageBeginsWithTheOldLine) {
  // Only the beginning is fixed, so the format list below may grow.
  EXPECT_EQ(std::string(usageText()).rfind("use: remtab filename\n", 0), 0u);
}

}  // namespace
