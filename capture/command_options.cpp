// Options: --format, --carrier, --render, --help, --version; "--" ends them.
#include "capture/command_options.h"

#include <string_view>

// Reads the arguments in one pass from left to right into a CommandOptions and stops at the first
// error, which is left as text in `error`; nothing is printed here. An option's value is cut out
// first and only then checked by that option's own reader. The operands after --render are
// gathered as they come and split into protocol and fields once the pass is over.
const char kUsage[] =
    "use: burstlex [OPTION...] [FILE...]\n"
    "     burstlex --render PROTOCOL FIELD=VALUE...\n"
    "Decodes IR captures and prints one line per decode: the input, then Protocol, Device,\n"
    "SubDev, OBC, EFC and Misc. FILE holds the hex form, durations in us (mark first),\n"
    "mode2 output, an .ir file or a lircd.conf; without FILE, or for -, standard input.\n"
    "  --format=text       tab-separated lines after a header line (the default)\n"
    "  --format=json       JSON Lines\n"
    "  --carrier=HZ        the carrier of durations and mode2 output (38000; 0 for none)\n"
    "  --render PROTOCOL D=.. S=.. F=..\n"
    "                      the protocol's code with these fields, in the hex form and in us\n"
    "  --help, --version\n";

namespace {

constexpr int32_t kMostCarrierHz = 1000000;

// The value of --NAME=VALUE or --NAME VALUE; false when `arg` is not that option.
bool optionValue(const std::vector<std::string>& args, size_t* at, std::string_view name,
                 std::string* value, std::string* error) {
  const std::string& arg = args[*at];
  if (arg.compare(0, name.size(), name) != 0) return false;
  // In "--carrier 40000" the value is the next argument, whatever it begins with; `at` moves onto
  // it so that the caller's loop does not read it again as an argument.
  if (arg.size() == name.size()) {
    // Still true, since the argument was this option: false would let the caller go on to call it
    // unknown.
    if (*at + 1 >= args.size()) {
      *error = std::string(name) + " needs a value";
      return true;
    }
    *value = args[++*at];
    return true;
  }
  // "--formats=json" shares the prefix but has an "s" where the "=" must be, so it is not this
  // option.
  if (arg[name.size()] != '=') return false;
  *value = arg.substr(name.size() + 1);
  return true;
}

void readFormat(const std::string& value, CommandOptions* options) {
  if (value == "text") {
    options->format = RowFormat::kText;
  } else if (value == "json") {
    options->format = RowFormat::kJson;
  } else {
    options->error = "unknown format \"" + value + "\" (text or json)";
  }
}

void readCarrier(const std::string& value, CommandOptions* options) {
  int64_t hz = 0;
  // Eight digits at most keep `hz` far from overflow until the range check below; an empty value,
  // a sign or a blank is refused.
  bool digits = !value.empty() && value.size() <= 8;
  for (const char c : value) {
    digits = digits && c >= '0' && c <= '9';
    if (digits) hz = hz * 10 + (c - '0');
  }
  if (!digits || hz > kMostCarrierHz) {
    options->error = "--carrier takes a frequency in Hz up to 1000000, or 0: \"" + value + "\"";
    return;
  }
  options->carrierHz = static_cast<int32_t>(hz);
  options->carrierGiven = true;
}

}  // namespace

CommandOptions parseOptions(const std::vector<std::string>& args) {
  CommandOptions options;
  bool optionsEnd = false;
  for (size_t at = 0; at < args.size() && options.error.empty(); ++at) {
    const std::string& arg = args[at];
    std::string value;
    // "-" and an empty argument are operands too, as is everything after "--".
    if (optionsEnd || arg == "-" || arg.empty() || arg[0] != '-') {
      (options.render ? options.fields : options.files).push_back(arg);
    } else if (arg == "--") {
      optionsEnd = true;
    } else if (arg == "--help") {
      options.help = true;
    } else if (arg == "--version") {
      options.version = true;
    } else if (arg == "--render") {
      options.render = true;
    } else if (optionValue(args, &at, "--format", &value, &options.error)) {
      if (options.error.empty()) readFormat(value, &options);
    } else if (optionValue(args, &at, "--carrier", &value, &options.error)) {
      if (options.error.empty()) readCarrier(value, &options);
    } else {
      options.error = "unknown option \"" + arg + "\"";
    }
  }
  if (options.error.empty() && options.render) {
    // Operands go to `files` until --render is seen, so one in there came before it.
    if (!options.files.empty()) {
      options.error = "--render comes before the protocol and its fields";
    } else if (options.fields.empty()) {
      options.error = "--render needs a protocol";
    } else {
      // "--render X D=1 F=2" has gathered X, D=1 and F=2: X becomes the protocol, D=1 and F=2
      // stay.
      options.protocol = options.fields.front();
      options.fields.erase(options.fields.begin());
    }
  }
  return options;
}
