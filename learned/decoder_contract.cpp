// Calls of the decoder's entry point: one attempt, and the attempts that collect a code's
// decodes.
#include "learned/decoder_contract.h"

#include <cstring>

namespace {

// In two halves: compilers clear 64 bytes with a few plain stores, but 128 with a string
// instruction that is slow to start.
void clearText(char (&text)[BURSTLEX_TEXT_BYTES]) {
  constexpr size_t kHalf = BURSTLEX_TEXT_BYTES / 2;
  std::memset(text, 0, kHalf);
  std::memset(text + kHalf, 0, kHalf);
}

bool attemptDecode(BurstlexEntry entry, const CodeBursts& bursts, DecodeResult& result) {
  result.device = result.subdevice = result.obc = -1;
  for (int32_t& value : result.hex) value = -1;
  // Every byte cleared, as in a new record: a decoder that leaves a text without its
  // terminator gets the same text from a record used before.
  clearText(result.protocol);
  clearText(result.misc);
  clearText(result.error);
  entry(result.context, bursts.durations, bursts.frequencyHz, bursts.once, bursts.repeat,
        result.protocol, &result.device, &result.subdevice, &result.obc, result.hex, result.misc,
        result.error);
  // A decoder that writes no terminator cannot make us read past its buffers.
  result.protocol[sizeof result.protocol - 1] = '\0';
  result.misc[sizeof result.misc - 1] = '\0';
  result.error[sizeof result.error - 1] = '\0';
  return result.protocol[0] != '\0';
}

}  // namespace

bool decodeOnce(BurstlexEntry entry, double frequencyKhz, int32_t once, int32_t repeat,
                const int32_t* durations, DecodeResult& result) {
  const CodeBursts bursts{static_cast<int32_t>(frequencyKhz * 1000.0), once, repeat, durations};
  return attemptDecode(entry, bursts, result);
}

size_t collectDecodes(BurstlexEntry entry, const CodeBursts& bursts, DecodeResult* decodes) {
  size_t count = 0;
  while (count < kMaxDecodes) {
    DecodeResult& attempt = decodes[count];
    attempt.context[0] = count > 0 ? decodes[count - 1].context[0] : 0;
    attempt.context[1] = count > 0 ? decodes[count - 1].context[1] : 0;
    if (!attemptDecode(entry, bursts, attempt)) break;
    ++count;
  }
  return count;
}
