// Learned codes (types 0x0000 and 0x0001): the carrier word and burst words go
// to the decoder library, attempt after attempt, and each decode becomes a row.
// A record decoded before in the walk is not handed over again (decode_memo.h).
#include "learned/learned_code.h"

#include <array>
#include <memory>

#include "learned/burst_timing.h"
#include "learned/decode_memo.h"
#include "learned/decode_row.h"
#include "learned/decoder_library.h"

namespace {

constexpr int kMaxDecodes = 20;      // decodes collected for one code
constexpr uint32_t kLeastPairs = 4;  // fewer burst pairs are never handed to the decoder

using Decodes = std::array<DecodeResult, kMaxDecodes>;

struct LearnedBursts {
  double frequencyKhz;
  int32_t once, repeat;
  const int32_t* durations;
};

// Attempts until one reports no decode or twenty decodes are in. The first
// attempt starts from context (0, 0); each later one from the context the
// decoder left in the previous decode. A failed attempt is dropped whole.
int collectDecodes(BurstlexEntry decoder, const LearnedBursts& bursts, Decodes& decodes) {
  int count = 0;
  while (count < kMaxDecodes) {
    DecodeResult& attempt = decodes[count];
    if (count > 0) {
      attempt.context[0] = decodes[count - 1].context[0];
      attempt.context[1] = decodes[count - 1].context[1];
    }
    if (!decodeOnce(decoder, bursts.frequencyKhz, bursts.once, bursts.repeat, bursts.durations,
                    attempt)) {
      break;
    }
    ++count;
  }
  return count;
}

}  // namespace

void decodeLearnedCode(const ConfigImage& image, BurstlexEntry decoder, DecodeMemo* memo,
                       const LearnedCode& code, Report& report) {
  const uint32_t pairs = uint32_t{code.once} + code.repeat;
  if (decoder == nullptr || code.carrier == 0 || pairs < kLeastPairs) return;
  const double period = carrierPeriodUs(code.carrier);
  const double frequencyKhz = carrierFrequencyKhz(code.type, period);
  setSlotf(report, Freq, "%g", frequencyKhz);
  setSlotf(report, Once, "%d", code.once);
  setSlotf(report, Rept, "%d", code.repeat);

  Decodes decodes;
  int count = 0;
  if (memo == nullptr || !recallDecodes(*memo, code.data, decodes.data(), kMaxDecodes, &count)) {
    // Every duration is written before the decoder reads it: no zeroing first.
    const std::unique_ptr<int32_t[]> durations(new int32_t[2 * pairs]);
    readBurstDurations(image, code.data, 2 * pairs, period, durations.get());
    const LearnedBursts bursts{frequencyKhz, code.once, code.repeat, durations.get()};
    count = collectDecodes(decoder, bursts, decodes);
    if (memo != nullptr) keepDecodes(*memo, code.data, decodes.data(), count);
  }
  for (int i = 0; i < count; ++i) writeDecodeRow(report, decodes[i], count > 1);

  unsetSlot(report, Freq);
  unsetSlot(report, Once);
  unsetSlot(report, Rept);
}
