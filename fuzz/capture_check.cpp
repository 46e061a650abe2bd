// Checks of the capture readers and the command's rows.
#include "fuzz/capture_check.h"

#include <algorithm>
#include <string_view>

#include "capture/capture_reader.h"
#include "capture/capture_rows.h"
#include "capture/input_lines.h"
#include "testing/json_value.h"

namespace {

constexpr size_t kRowFields = 7;

// Returns the first broken rule, or an empty string. A capture with words is judged as hex code
// and its durations are not looked at.
std::string codeFindings(const Capture& code) {
  if (!code.words.empty()) {
    // The size test comes first, since words 0, 2 and 3 are read from here on.
    if (code.words.size() < 4 || code.words[0] > 1) return "a hex code without its header";
    // Words 2 and 3 count the once and repeat pairs: counts of 1 and 2 need 4 + 2 * 3 = 10 words.
    if (code.words.size() != 4 + 2 * (size_t{code.words[2]} + code.words[3])) {
      return "a hex code whose counts do not add up";
    }
    return "";
  }
  // Marks and spaces come in pairs, so an empty list fails here as well as an odd one.
  if (code.durations.empty() || code.durations.size() % 2 != 0) return "an odd count of durations";
  if (code.durations.size() > kMostCaptureDurations + 1) return "too many durations";
  for (const int32_t us : code.durations) {
    if (us <= 0 || us > kLongestDurationUs) return "a duration out of range";
  }
  if (code.frequencyHz < 0) return "a negative frequency";
  return "";
}

// Empty output passes, as the loop then never runs.
std::string rowFindings(const std::string& lines, RowFormat format) {
  size_t start = 0;
  while (start < lines.size()) {
    // The last row needs its line end too; start then lands on the size and ends the loop.
    const size_t end = lines.find('\n', start);
    if (end == std::string::npos) return "a row without its line end";
    const std::string_view line(lines.data() + start, end - start);
    if (format == RowFormat::kText) {
      if (static_cast<size_t>(std::count(line.begin(), line.end(), '\t')) != kRowFields - 1) {
        return "a text row of another count of fields";
      }
    } else {
      JsonValue value;
      std::string error;
      if (!parseJson(line, &value, &error)) return "a JSON row that does not parse: " + error;
      // The emptiness test guards front().
      if (value.members.empty() || value.members.front().first != "Input") {
        return "a JSON row without its Input";
      }
    }
    start = end + 1;
  }
  return "";
}

}  // namespace

std::string captureFindings(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // Text after the last newline is a line as well: two newlines give 3 lines, and empty input
  // gives 1.
  const uint32_t lines = static_cast<uint32_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1;
  // Both row writers are built on the first call and kept for later ones.
  static CaptureRowsPtr text = captureRows(RowFormat::kText);
  static CaptureRowsPtr json = captureRows(RowFormat::kJson);
  std::string findings;
  CaptureSink sink;
  sink.capture = [&](const Capture& code) {
    // The first finding is kept, and later captures are skipped.
    if (!findings.empty()) return;
    findings = codeFindings(code);
    std::string out;
    // Rows are made only from a capture that passed codeFindings, and each later step runs only
    // while nothing has been found.
    if (findings.empty()) appendCaptureRows(*text, code, out);
    if (findings.empty()) findings = rowFindings(out, RowFormat::kText);
    out.clear();
    if (findings.empty()) appendCaptureRows(*json, code, out);
    if (findings.empty()) findings = rowFindings(out, RowFormat::kJson);
  };
  sink.fault = [&](const InputFault& fault) {
    if (findings.empty() && (fault.line > lines || fault.reason.empty())) {
      findings = "a fault outside the input's lines";
    }
  };
  CaptureReader reader = captureReader("fuzz", 38000);
  readCaptureBytes(bytes, reader, sink);
  return findings;
}
