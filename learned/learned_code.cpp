// Learned codes (types 0x0000 and 0x0001): the carrier word and burst words go
// to the decoder library, attempt after attempt, and each decode becomes a row.
// A record decoded before in the walk is not handed over again (decode_memo.h).
#include "learned/learned_code.h"

#include <memory>

#include "learned/burst_timing.h"
#include "learned/decode_memo.h"
#include "learned/decode_row.h"
#include "learned/decoder_contract.h"

namespace {

constexpr uint32_t kLeastPairs = 4;  // fewer burst pairs are never handed to the decoder

// Room for the twenty decodes of a code: the memo's, set up once (each record is some 400
// bytes), or else `own`.
DecodeResult* roomForDecodes(DecodeMemo* memo, std::unique_ptr<DecodeResult[]>* own) {
  if (memo == nullptr) {
    own->reset(new DecodeResult[kMaxDecodes]);
    return own->get();
  }
  if (memo->found.size() < kMaxDecodes) memo->found.resize(kMaxDecodes);
  return memo->found.data();
}

// Room for `count` durations: the memo's, grown as needed, or else `own`. Every duration is
// written before the decoder reads it: no zeroing first.
int32_t* roomForBursts(DecodeMemo* memo, uint32_t count, std::unique_ptr<int32_t[]>* own) {
  if (memo == nullptr) {
    own->reset(new int32_t[count]);
    return own->get();
  }
  if (memo->bursts.size() < count) memo->bursts.resize(count);
  return memo->bursts.data();
}

// Freq: the frequency in kHz as "%g" writes it, which depends on the type and carrier words
// alone.
void setFrequency(DecodeMemo* memo, const LearnedCode& code, double frequencyKhz, Report& report) {
  const uint32_t key = (uint32_t{code.type} << 16) | code.carrier;
  if (memo != nullptr && memo->frequencyKey == key) {
    setSlot(report, Freq, memo->frequencyText);
    return;
  }
  setSlotf(report, Freq, "%g", frequencyKhz);
  if (memo != nullptr) {
    memo->frequencyKey = key;
    memo->frequencyText = report.row.slots[Freq].text;
  }
}

}  // namespace

bool decodeLearnedCode(const ConfigImage& image, BurstlexEntry decoder, DecodeMemo* memo,
                       const LearnedCode& code, Report& report) {
  const uint32_t pairs = uint32_t{code.once} + code.repeat;
  if (decoder == nullptr || code.carrier == 0 || pairs < kLeastPairs) return false;
  const double period = carrierPeriodUs(code.carrier);
  const double frequencyKhz = carrierFrequencyKhz(code.type, period);
  std::unique_ptr<DecodeResult[]> ownDecodes;
  DecodeResult* const decodes = roomForDecodes(memo, &ownDecodes);
  size_t count = 0;
  if (memo == nullptr || !recallDecodes(*memo, code.data, kMaxDecodes, decodes, &count)) {
    std::unique_ptr<int32_t[]> own;
    int32_t* const durations = roomForBursts(memo, 2 * pairs, &own);
    readBurstDurations(image, code.data, 2 * pairs, period, durations);
    const CodeBursts bursts{static_cast<int32_t>(frequencyKhz * 1000.0), code.once, code.repeat,
                            durations};
    count = collectDecodes(decoder, bursts, decodes);
    if (memo != nullptr) keepDecodes(*memo, code.data, decodes, static_cast<int>(count));
  }
  if (count == 0) return false;  // Freq, Once and Rept belong to decode rows alone

  setFrequency(memo, code, frequencyKhz, report);
  setSlotNumber(report, Once, code.once);
  setSlotNumber(report, Rept, code.repeat);
  for (size_t i = 0; i < count; ++i) writeDecodeRow(report, decodes[i], count > 1);
  unsetSlot(report, Freq);
  unsetSlot(report, Once);
  unsetSlot(report, Rept);
  return true;
}
