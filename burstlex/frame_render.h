// Sending a frame template: the durations a remote emits for a frame with given fields, the
// same steps that frame_match.cpp reads, laid out the other way.
#ifndef BURSTLEX_FRAME_RENDER_H_
#define BURSTLEX_FRAME_RENDER_H_

#include <cstdint>
#include <vector>

#include "burstlex/fields.h"
#include "burstlex/frame_template.h"

namespace burstlex {

// Signed µs (marks positive, spaces negative); adjacent durations of one level are merged,
// as they are on the air, and a space at the very start is dropped (it cannot be seen).
struct RenderedPart {
  std::vector<double> us;
};

// Appends the frame with `fields` (bits not known read as 0) to `part`. False when a
// lead-out would come out empty (the frame runs past its ^ extent).
bool renderFrame(const FrameTemplate& frame, const Fields& fields, RenderedPart* part);

// The bits of each field that the frame sends: bit (letter - 'A') of the result's index.
void sentFieldBits(const FrameTemplate& frame, uint32_t (&bits)[26]);

}  // namespace burstlex

#endif  // BURSTLEX_FRAME_RENDER_H_
