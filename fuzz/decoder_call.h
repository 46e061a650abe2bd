// The decoder's entry point driven the way a fuzz input describes: the input
// format, and the checks made around every call.
#ifndef FUZZ_DECODER_CALL_H_
#define FUZZ_DECODER_CALL_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One learned code as the decoder is given it, and the context of its first
// attempt. The counts keep to the tool's range (0 to 1023 each) and there are
// always 2 * (once + repeat) durations.
struct DecoderCall {
  int32_t once = 0;
  int32_t repeat = 0;
  int32_t frequencyHz = 0;
  int32_t context[2] = {0, 0};
  std::vector<int32_t> durations;
};

// Input layout (big-endian):
//   0     flags: 1 durations as raw 32-bit values (else 16-bit burst words
//         times the carrier period, as the tool computes them), 2 frequency
//         as a raw 32-bit value (else from the carrier word), 4 the first
//         context given (else 0, 0), 8 no carrier (frequency 0)
//   1     once count (10 bits), 3 repeat count (10 bits)
//   5     carrier word (16 bits) or, with flag 2, the frequency (32 bits)
//   9     context[0], 13 context[1]
//   17    durations, 2 or 4 bytes each
// Counts are cut to the durations the input holds, repeat pairs first.
constexpr size_t kDecoderInputHead = 17;
constexpr uint8_t kRawDurations = 1;
constexpr uint8_t kRawFrequency = 2;
constexpr uint8_t kGivenContext = 4;
constexpr uint8_t kNoCarrier = 8;

DecoderCall parseDecoderInput(const uint8_t* data, size_t size);

// An input in the burst-word form: what the tool passes for a learned code
// with this carrier word (0 frequency when `noCarrier`).
std::vector<uint8_t> decoderInputOf(uint16_t carrierWord, bool noCarrier, int32_t once,
                                    int32_t repeat, const std::vector<uint16_t>& words);

// Makes the tool's sequence of up to 20 attempts twice: once with every
// argument in an allocation of its exact size (AddressSanitizer sees any
// access outside), once with every argument between guard bytes that are
// checked after each call. Answers what went wrong, or the empty text.
std::string decoderFindings(const DecoderCall& call);

#endif  // FUZZ_DECODER_CALL_H_
