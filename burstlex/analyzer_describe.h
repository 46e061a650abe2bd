// The last stage of a generic reading: a reading's durations measured over its copies (the
// symbols, lead-in, closing mark, trailer, lead-out and a ditto after them) and written as its
// texts, the IRP form by analyzer_irp.cpp, with the repairs the reading needed.
#ifndef BURSTLEX_ANALYZER_DESCRIBE_H_
#define BURSTLEX_ANALYZER_DESCRIBE_H_

#include <cstdint>
#include <vector>

#include "burstlex/analyzer.h"
#include "burstlex/analyzer_bits.h"
#include "burstlex/analyzer_coding.h"
#include "burstlex/analyzer_frames.h"
#include "burstlex/analyzer_pairs.h"
#include "burstlex/analyzer_shapes.h"
#include "burstlex/analyzer_vote.h"

namespace burstlex {

// The reading of group `g`: its protocol, misc and error texts and the pairs its copies span.
// `gap` is the frames' gap limit, `hz` the code's carrier; where a shape of `memory` fits the
// reading, it is written in that shape (settleShape).
void describeGroup(const std::vector<Pair>& pairs, const std::vector<Span>& spans,
                   const FramesRead& read, const Group& g, const DataShape& shape, double gap,
                   int32_t hz, ShapeMemory* memory, Reading* out);

}  // namespace burstlex

#endif  // BURSTLEX_ANALYZER_DESCRIBE_H_
