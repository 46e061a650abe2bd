// The learned form of a code: a learned code's own timing, and a predefined
// code rendered by the decoder library's second entry point.
#ifndef LEARNED_RENDERED_CODE_H_
#define LEARNED_RENDERED_CODE_H_

#include <cstdint>

#include "image/image.h"
#include "learned/decoder_contract.h"
#include "report/code_record.h"
#include "report/export_code.h"

// Field values of one frame by letter (D device, S sub-device, F function,
// T toggle, ...); -1 for a field not given.
struct FrameFields {
  int32_t values[26];
  FrameFields();
  FrameFields& set(char letter, int32_t value);
};

// Renders `protocol` with `fields` through `render` and appends the result to
// `timing`: its once part to the once part, its repeat part to the repeat
// part, so that the frames of a two-frame code follow each other. `wantedHz`
// is the carrier asked for (0: the protocol's own); the first frame's carrier
// is kept. False when there is no render entry point or it renders nothing.
bool appendRendered(BurstlexRenderEntry render, const char* protocol, const FrameFields& fields,
                    int32_t wantedHz, CodeTiming* timing);

// The timing that `render` gives the protocol of `decode` with its fields (D,
// S, F; the NEC family's S = 255 - D where the row leaves SubDev empty; E from
// Misc "E=n"; fields not given, such as a toggle, as the library solves them), at the code's
// carrier `wantedHz`. False when there is no render entry point or it renders nothing.
bool renderDecode(BurstlexRenderEntry render, const ExportDecode& decode, int32_t wantedHz,
                  CodeTiming* timing);

// The carrier of a carrier word in Hz, as the decoder is given it (0 for 0).
int32_t carrierHz(uint16_t carrier);

// A learned code's timing: the carrier (0 for type 0x0001) and every burst
// word in µs. False for a carrier word of 0, which gives no durations.
bool learnedTiming(const ConfigImage& image, uint16_t type, uint16_t carrier, uint16_t once,
                   uint16_t repeat, uint32_t data, CodeTiming* timing);

#endif  // LEARNED_RENDERED_CODE_H_
