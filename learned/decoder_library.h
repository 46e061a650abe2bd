// Loading the decoder library: its entry points, found by name.
#ifndef LEARNED_DECODER_LIBRARY_H_
#define LEARNED_DECODER_LIBRARY_H_

#include <cstdint>

#include "learned/decoder_contract.h"

// The entry points of the loaded decoder library.
struct DecoderLibrary {
  BurstlexEntry decode = nullptr;
  BurstlexRenderEntry render = nullptr;  // null: the library renders nothing
  BurstlexForgetEntry forget = nullptr;  // null: the library keeps no shapes
};

// Loads the decoder library from where the program's own libraries are (never
// from the current folder) and resolves "Burstlex". Null when
// either fails (a library without the entry point is unloaded again). Once
// loaded, the library stays loaded until the process ends.
BurstlexEntry loadDecoder();

// The same, and "BurstlexRender" where the library has it: a library without
// it still decodes, and predefined codes then carry no rendered form.
DecoderLibrary loadDecoderLibrary();

#endif  // LEARNED_DECODER_LIBRARY_H_
