// The decoder library's call contract, as the tool holds it: the entry points' types (from the
// library's own header), one attempt's record, the most decodes taken of one code, the span of
// a decode, and the one loop that collects the decodes of a code.
#ifndef LEARNED_DECODER_CONTRACT_H_
#define LEARNED_DECODER_CONTRACT_H_

#include <cstddef>
#include <cstdint>

#include "burstlex/burstlex.h"

// The entry point "Burstlex", C linkage, twelve arguments; each text buffer is
// BURSTLEX_TEXT_BYTES long, and no size is passed with it.
using BurstlexEntry = decltype(&Burstlex);

// The optional second entry point "BurstlexRender": a protocol name and field values
// (by letter, -1 for not given) in; carrier (in: wanted, out: used), durations (once
// part, then repeat part, µs, mark first) and the two pair counts out. 1 when rendered.
using BurstlexRenderEntry = decltype(&BurstlexRender);

// The optional entry point "BurstlexForgetShapes": called where a run's decoding starts, so
// that the generic readings of one file take only that file's shapes.
using BurstlexForgetEntry = decltype(&BurstlexForgetShapes);

// Decodes collected for one code: the loop stops at the twentieth.
constexpr size_t kMaxDecodes = 20;

// One attempt. `context` is seeded by the caller and carried from attempt to
// attempt; everything else is preset to "not reported" before each call.
// A negative number is a value not reported; in `hex` the first negative value
// ends the list. A non-empty `protocol` is a decode.
struct DecodeResult {
  int32_t context[2] = {0, 0};
  int32_t device = -1;
  int32_t subdevice = -1;
  int32_t obc = -1;
  int32_t hex[4] = {-1, -1, -1, -1};
  char protocol[BURSTLEX_TEXT_BYTES] = {};
  char misc[BURSTLEX_TEXT_BYTES] = {};
  char error[BURSTLEX_TEXT_BYTES] = {};
};

// The pairs of the code that the decode's signal spans, from the context the decoder left.
inline uint32_t pairsSpanned(const DecodeResult& decode) {
  return BurstlexPairsSpanned(decode.context[1]);
}

// What the decoder is handed of one code: the carrier in Hz and the burst durations in µs,
// mark first, `once` pairs and then `repeat` pairs.
struct CodeBursts {
  int32_t frequencyHz;
  int32_t once, repeat;
  const int32_t* durations;
};

// One attempt: presets `result` (all but the context; each text buffer cleared whole),
// calls the entry point with the frequency in Hz (kHz * 1000, truncated), terminates each
// text buffer at its last byte, and answers whether `protocol` holds a decode.
bool decodeOnce(BurstlexEntry entry, double frequencyKhz, int32_t once, int32_t repeat,
                const int32_t* durations, DecodeResult& result);

// Attempts until one reports no decode or kMaxDecodes decodes are in, each in its own record
// of `decodes` (room for kMaxDecodes; each preset as decodeOnce presets it); answers the
// number of decodes. The first attempt starts from context (0, 0); each later one from the
// context the decoder left in the previous decode. A failed attempt is dropped whole.
size_t collectDecodes(BurstlexEntry entry, const CodeBursts& bursts, DecodeResult* decodes);

#endif  // LEARNED_DECODER_CONTRACT_H_
