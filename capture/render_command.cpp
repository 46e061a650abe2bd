// Rendering a protocol's code from FIELD=VALUE arguments.
#include "capture/render_command.h"

#include <vector>

#include "burstlex/burstlex.h"
#include "capture/hex_form.h"

namespace {

// Turns FIELD=VALUE arguments into a code and appends it to the output as text or JSON. renderCode
// fills one slot per letter through readField, has BurstlexRender write the durations, then passes
// them to the hex form and to appendDurations. Nothing is appended to `out` unless the fields read
// and the render succeeds.
constexpr int kFieldLetters = 26;
constexpr int32_t kRenderRoom = 4096;  // durations: room for any protocol's code

// "D=4", "F=0x1F": the letter's value set in `fields`; the empty reason when it reads.
std::string readField(const std::string& arg, int32_t (&fields)[kFieldLetters]) {
  const std::string bad = "\"" + arg + "\" is no field: FIELD=VALUE, a letter and a number";
  if (arg.size() < 3 || arg[1] != '=' || arg[0] < 'A' || arg[0] > 'Z') return bad;
  const bool hex = arg.compare(2, 2, "0x") == 0 || arg.compare(2, 2, "0X") == 0;
  const size_t first = hex ? 4 : 2;
  // "F=0x" has a prefix but no digits: `first` is 4, and so is the size.
  if (first >= arg.size()) return bad;
  int64_t value = 0;
  for (size_t i = first; i < arg.size(); ++i) {
    const char c = arg[i];
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (hex && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (hex && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (digit < 0) return bad;
    value = value * (hex ? 16 : 10) + digit;
    // Tested per digit, so the int64_t cannot overflow and the cast below fits: 0x7FFFFFFF passes,
    // 0x80000000 does not.
    if (value > 0x7FFFFFFF) return "\"" + arg + "\": the value is too large";
  }
  // A letter given twice keeps its last value.
  fields[arg[0] - 'A'] = static_cast<int32_t>(value);
  return "";
}

void appendDurations(std::string& out, const int32_t* us, size_t count, bool signs) {
  for (size_t i = 0; i < count; ++i) {
    if (i > 0) out += signs ? " " : ",";
    if (signs) out += i % 2 == 0 ? '+' : '-';
    out += std::to_string(us[i]);
  }
}

}  // namespace

bool renderCode(const CommandOptions& options, std::string* out, std::string* error) {
  int32_t fields[kFieldLetters];
  // -1 stands for a letter not given; readField cannot store it, since a minus sign is no digit.
  for (int32_t& value : fields) value = -1;
  for (const std::string& arg : options.fields) {
    *error = readField(arg, fields);
    if (!error->empty()) return false;
  }
  std::vector<int32_t> durations(kRenderRoom);
  int32_t hz = options.carrierGiven ? options.carrierHz : 0, once = 0, repeat = 0;
  if (BurstlexRender(options.protocol.c_str(), fields, &hz, durations.data(), kRenderRoom, &once,
                     &repeat) != 1) {
    *error = "no code of " + options.protocol +
             " with these fields: an unknown protocol, a field it does not send, or a value it "
             "cannot carry";
    return false;
  }
  // `once` and `repeat` count pairs of durations, hence the factor 2: 34 and 2 leave 72 entries of
  // the 4096.
  durations.resize(2 * size_t(once + repeat));
  const std::string hexForm = hexFormText(hexFormOf(hz, durations, repeat));
  if (options.format == RowFormat::kJson) {
    *out += "{\"Protocol\":\"" + options.protocol + "\",\"code\":\"" + hexForm +
            "\",\"frequency\":" + std::to_string(hz) + ",\"once\":[";
    appendDurations(*out, durations.data(), 2 * size_t(once), false);
    *out += "],\"repeat\":[";
    appendDurations(*out, durations.data() + 2 * once, 2 * size_t(repeat), false);
    *out += "]}\n";
  } else {
    *out += hexForm + "\n";
    // Both parts in one run; the once part has an even length, so the repeat part starts with '+'
    // again.
    appendDurations(*out, durations.data(), durations.size(), true);
    *out += "\n";
  }
  return true;
}
