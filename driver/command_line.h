// The command line: `remtab [OPTION...] FILE`.
#ifndef DRIVER_COMMAND_LINE_H_
#define DRIVER_COMMAND_LINE_H_

#include <string>

#include "report/row_writer.h"

struct CommandLine {
  enum class Action { kRun, kHelp, kVersion, kBad };
  Action action = Action::kRun;
  std::string input;
  OutputFormat format = OutputFormat::kReport;
  std::string output;       // empty: derived from the input; "-": standard output
  bool hasOptions = false;  // any argument was an option (or "--")
  std::string problem;      // kBad: why, in one line
};

// Reads the arguments after the program name. Options: --format=report|json|lirc
// (or --format FORMAT), -o PATH (-oPATH), --output=PATH (--output PATH), --help,
// --version; "--" ends the options. Exactly one FILE is wanted.
CommandLine parseCommandLine(int argc, const char* const* argv);

// The usage text; its first line is "use: remtab filename".
const char* usageText();

// "remtab VERSION\n".
std::string versionText();

#endif  // DRIVER_COMMAND_LINE_H_
