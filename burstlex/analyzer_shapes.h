// The reading shapes given in one run: the buttons of one remote send one protocol, so a code
// whose measured durations fit a shape already given is written in that shape, and only a code
// that fits none gets a shape of its own. The tool forgets the shapes at the start of each
// file's run (BurstlexForgetShapes), so that the same file always gives the same report.
#ifndef BURSTLEX_ANALYZER_SHAPES_H_
#define BURSTLEX_ANALYZER_SHAPES_H_

#include <vector>

#include "burstlex/analyzer_irp.h"

namespace burstlex {

// The shapes given so far, each as its text re-creates it (griddedShape), in the order given.
struct ShapeMemory {
  std::vector<MeasuredShape> shapes;
};

// At most this many shapes are kept; a code of a shape met later gets its own every time.
constexpr size_t kMostShapes = 64;

// How far a measured duration may lie from a remembered one, as a part of the remembered one:
// the data durations and the unit; what each copy shows once (lead-in, closing mark, trailer, a
// repeat frame); the lead-out. Each is what writing a measured shape on the grid may move a
// duration by, the unit's step and the duration's own step together.
constexpr double kDataFit = 0.10;
constexpr double kFrameFit = 0.22;
constexpr double kLeadOutFit = 0.25;

// The shapes of this thread's run; empty at first.
ShapeMemory& runShapes();

// How far `measured` lies from `remembered` (a gridded shape), each duration's distance as a
// part of its own tolerance, the largest of them: at most 1 where it fits (where it does not,
// above 1, not always the largest). Infinite for shapes
// of another coding, carrier or frame layout. A measured lead-out that was lost fits any.
double shapeMisfit(const MeasuredShape& measured, const MeasuredShape& remembered);

// Writes `measured` in the remembered shape it fits best (the first of the best), keeping its
// bits; a shape that fits none is remembered as it will be written. No memory: no change.
void settleShape(ShapeMemory* memory, MeasuredShape* measured);

}  // namespace burstlex

#endif  // BURSTLEX_ANALYZER_SHAPES_H_
