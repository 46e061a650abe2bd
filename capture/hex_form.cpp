// The hex form of a code in µs.
#include "capture/hex_form.h"

#include <cmath>

#include "learned/burst_timing.h"
#include "report/format_text.h"

namespace {

// Turns a carrier and durations in µs into the words of the hex form, and such words into text.
// The carrier word is rounded first and the durations are divided by the period of that rounded
// word, not of the frequency asked for, so that reading the words back with the same period gives
// nearly the same durations.
constexpr int32_t kTimingWithoutCarrierHz = 38000;

uint16_t clampedWord(double value) {
  const double rounded = std::round(value);
  // A burst too short for half a period still counts as one.
  if (rounded < 1) return 1;
  if (rounded > 0xFFFF) return 0xFFFF;
  return static_cast<uint16_t>(rounded);
}

}  // namespace

std::vector<uint16_t> hexFormOf(int32_t frequencyHz, const std::vector<int32_t>& durations,
                                int32_t repeatPairs) {
  const int32_t timingHz = frequencyHz > 0 ? frequencyHz : kTimingWithoutCarrierHz;
  const uint16_t carrier = clampedWord(1e6 / timingHz / kCarrierUnitUs);
  const double period = carrierPeriodUs(carrier);
  // 68 durations with `repeatPairs` 2 are 34 pairs: once count 32, repeat count 2.
  const auto pairs = static_cast<int32_t>(durations.size() / 2);
  std::vector<uint16_t> words = {frequencyHz > 0 ? kLearnedWithCarrier : kLearnedWithoutCarrier,
                                 carrier, static_cast<uint16_t>(pairs - repeatPairs),
                                 static_cast<uint16_t>(repeatPairs)};
  for (const int32_t us : durations) words.push_back(clampedWord(us / period));
  return words;
}

std::string hexFormText(const std::vector<uint16_t>& words) {
  std::string text;
  text.reserve(5 * words.size());
  for (const uint16_t word : words) {
    if (!text.empty()) text += ' ';
    appendHex4(text, word);
  }
  return text;
}
