// Loading the decoder library and making one decode attempt through it.
#ifndef LEARNED_DECODER_LIBRARY_H_
#define LEARNED_DECODER_LIBRARY_H_

#include <cstdint>

#include "learned/decode_result.h"

// The entry points of the loaded decoder library.
struct DecoderLibrary {
  BurstlexEntry decode = nullptr;
  BurstlexRenderEntry render = nullptr;  // null: the library renders nothing
};

// Loads the decoder library from where the program's own libraries are (never
// from the current folder) and resolves "Burstlex". Null when
// either fails (a library without the entry point is unloaded again). Once
// loaded, the library stays loaded until the process ends.
BurstlexEntry loadDecoder();

// The same, and "BurstlexRender" where the library has it: a library without
// it still decodes, and predefined codes then carry no rendered form.
DecoderLibrary loadDecoderLibrary();

// One attempt: presets `result` (all but the context; each text buffer cleared whole),
// calls the entry point with the frequency in Hz (kHz * 1000, truncated), terminates each
// text buffer at its last byte, and answers whether `protocol` holds a decode.
bool decodeOnce(BurstlexEntry entry, double frequencyKhz, int32_t once, int32_t repeat,
                const int32_t* durations, DecodeResult& result);

#endif  // LEARNED_DECODER_LIBRARY_H_
