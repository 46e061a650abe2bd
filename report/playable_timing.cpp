// The checks of a playable timing, and the notes that say what failed.
#include "report/playable_timing.h"

#include <vector>

#include "report/format_text.h"

namespace {

bool carrierPlayable(int32_t hz) {
  return hz == 0 || (hz >= kLeastCarrierHz && hz <= kMostCarrierHz);
}

// Checks one part; its last duration (a space: parts hold whole pairs) may be
// clamped. Answers false with the reason in `note`.
bool checkPart(std::vector<int32_t>& part, std::string* note) {
  for (size_t i = 0; i < part.size(); ++i) {
    int32_t& us = part[i];
    if (us < 1) {
      appendFormatted(*note, "not exported: a duration of %d us", us);
      return false;
    }
    if (us <= kLongestDurationUs) continue;
    if (i + 1 < part.size()) {
      appendFormatted(*note, "not exported: a duration of %d us, over the longest, %d us", us,
                      kLongestDurationUs);
      return false;
    }
    if (!note->empty()) *note += "; ";
    appendFormatted(*note, "final space of %d us clamped to %d us", us, kLongestDurationUs);
    us = kLongestDurationUs;
  }
  return true;
}

}  // namespace

PlayableTiming playableTiming(const CodeTiming& timing) {
  PlayableTiming result;
  if (!carrierPlayable(timing.frequencyHz)) {
    appendFormatted(result.note, "not exported: a carrier of %d Hz, outside 10 to 500 kHz",
                    timing.frequencyHz);
    return result;
  }
  if (timing.once.empty() && timing.repeat.empty()) {
    result.note = "not exported: no durations";
    return result;
  }
  result.timing = timing;
  std::string note;
  if (!checkPart(result.timing.once, &note) || !checkPart(result.timing.repeat, &note)) {
    result.timing = CodeTiming();
    result.note = note.substr(note.rfind("not exported"));
    return result;
  }
  result.playable = true;
  result.note = note;
  return result;
}
