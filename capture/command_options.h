// The burstlex command's command line.
#ifndef CAPTURE_COMMAND_OPTIONS_H_
#define CAPTURE_COMMAND_OPTIONS_H_

#include <cstdint>
#include <string>
#include <vector>

#include "capture/capture_rows.h"

struct CommandOptions {
  RowFormat format = RowFormat::kText;
  int32_t carrierHz = 38000;  // of durations, mode2 output and remotes without a frequency
  bool carrierGiven = false;
  std::vector<std::string> files;  // none: standard input; "-" standard input too
  bool help = false;
  bool version = false;
  // --render PROTOCOL FIELD=VALUE...
  bool render = false;
  std::string protocol;
  std::vector<std::string> fields;
  std::string error;  // why the command line is wrong; empty when it is right
};

CommandOptions parseOptions(const std::vector<std::string>& args);

// The usage, for --help and after a bad command line.
extern const char kUsage[];

#endif  // CAPTURE_COMMAND_OPTIONS_H_
