// Rendering a protocol of the table with given fields into the learned form a remote's code
// takes: a carrier, a once part and a repeat part. The rows and compiled frames are those that
// drive decoding, read the other way: whatever the table holds can be rendered.
#ifndef BURSTLEX_PROTOCOL_RENDER_H_
#define BURSTLEX_PROTOCOL_RENDER_H_

#include <cstdint>
#include <vector>

#include "burstlex/fields.h"
#include "burstlex/protocol_compile.h"

namespace burstlex {

// Field values by letter; `given` has bit (letter - 'A') set for each value the caller chose.
struct RenderFields {
  Fields fields;
  uint32_t given = 0;
};

// Durations in µs, marks positive, each part ending in its lead-out space.
struct RenderedCode {
  int32_t frequency_hz = 0;
  std::vector<int32_t> once;
  std::vector<int32_t> repeat;
};

// The compiled row of that name, or null.
const Protocol* protocolNamed(const char* name);

// The once part holds the wrapper frame (if any) and the first frame; the repeat part what
// the remote sends while the button is held: the repeat frame, or the first frame again (none
// for a row whose frame is sent exactly once). Every given field must be one the frames send,
// with no bit beyond what they send, within the ranges the frames declare; a field that gives
// another's width (Zenith's D in F:D) is that width. Values a frame fixes (XMP's T=0) replace
// given ones. Fields not given are 0, except where the row has a check:
// then the first values of them that the check accepts (a check byte is computed so). The
// carrier is `wanted_hz` where the row's carrier range holds it and no earlier row of the same
// framing claims it, else the row's own. False when the fields do not fit or no values pass
// the check.
bool renderProtocol(const Protocol& p, const RenderFields& in, int32_t wanted_hz,
                    RenderedCode* out);

}  // namespace burstlex

#endif  // BURSTLEX_PROTOCOL_RENDER_H_
