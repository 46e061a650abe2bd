// mode2 output, as LIRC's mode2 prints what a receiver sees: "pulse N" and "space N" lines (µs),
// "timeout N" where the receiver went idle, and lines about the device at the start. A code
// begins at a pulse and ends at a space of kMode2CodeGapUs or more, or at a timeout; that space
// is its lead-out. Two pulses or two spaces in a row are one.
#include <string>

#include "capture/capture_forms.h"
#include "capture/number_words.h"

namespace {

constexpr std::string_view kDeviceLines[] = {"Using driver", "Trying device", "Using device",
                                             "Running as"};

bool isDeviceLine(std::string_view line) {
  for (const std::string_view start : kDeviceLines) {
    if (line.substr(0, start.size()) == start) return true;
  }
  return false;
}

// The value of a "pulse N" line, one word; the empty reason when it reads.
std::string valueOf(std::string_view rest, int32_t* us) {
  const auto words = wordsOf(rest);
  if (words.size() != 1) return "\"" + std::string(rest.substr(0, 24)) + "\" is no duration";
  char sign = 0;
  std::string reason = readDuration(words[0], us, &sign);
  if (reason.empty() && sign != 0) reason = "a duration with a sign";
  return reason;
}

void addPart(CaptureReader& reader, bool mark, int32_t us, CaptureSink& sink) {
  if (reader.broken) return;
  std::vector<int32_t>& durations = reader.pending.durations;
  const bool lastIsMark = durations.size() % 2 == 1;
  if (!durations.empty() && lastIsMark == mark) {
    const int64_t sum = int64_t{durations.back()} + us;
    durations.back() = static_cast<int32_t>(sum < kLongestDurationUs ? sum : kLongestDurationUs);
    return;
  }
  addDuration(reader, us, sink);
}

}  // namespace

bool beginsMode2(std::string_view line) {
  std::string_view rest;
  return isDeviceLine(line) || startsWithKey(line, "pulse", &rest) ||
         startsWithKey(line, "space", &rest) || startsWithKey(line, "timeout", &rest);
}

void readMode2Line(CaptureReader& reader, std::string_view line, CaptureSink& sink) {
  if (line.empty() || line[0] == '#' || isDeviceLine(line)) return;
  std::string_view rest;
  const bool pulse = startsWithKey(line, "pulse", &rest);
  const bool space = !pulse && startsWithKey(line, "space", &rest);
  const bool timeout = !pulse && !space && startsWithKey(line, "timeout", &rest);
  if (!pulse && !space && !timeout) {
    faultAtLine(reader, "\"" + std::string(line.substr(0, 24)) + "\" is no line of mode2 output",
                sink);
    return;
  }
  int32_t us = 0;
  const std::string reason = valueOf(rest, &us);
  if (!reason.empty()) {
    faultAtLine(reader, reason, sink);
    return;
  }
  if (pulse) {
    if (!reader.open) beginCode(reader, std::to_string(reader.line), reader.carrierHz);
    addPart(reader, true, us, sink);
    return;
  }
  if (!reader.open) return;  // the silence before the first code
  addPart(reader, false, us, sink);
  // A code with a fault in it ends where the code would have, at a long space.
  const bool longSpace =
      reader.broken ? us >= kMode2CodeGapUs : reader.pending.durations.back() >= kMode2CodeGapUs;
  if (timeout || longSpace) endCode(reader, 0, sink);
}
