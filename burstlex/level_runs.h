// Frames of a coding of one level a bit (<-1|1>: a 0 a space of one unit, a 1 a mark): every
// duration is a run of whole units, and a run of n units can be read as n - 1 or n + 1 within
// the jitter a single duration is allowed. Such codes come from accurate captures only, so the
// runs are held to their units once the frame's scale and skew are known.
#ifndef BURSTLEX_LEVEL_RUNS_H_
#define BURSTLEX_LEVEL_RUNS_H_

#include "burstlex/burst_stream.h"
#include "burstlex/frame_template.h"
#include "burstlex/timing_fit.h"

namespace burstlex {

// A coding of two symbols of one duration each, a space and a mark.
inline bool isLevelCoding(const Coding& coding) {
  return coding.symbol_count == 2 && coding.length[0] == 1 && coding.length[1] == 1;
}

// Whether the observed durations from `start` up to `end` (exclusive), scaled and skewed back by
// the frame's fit, are each within kLevelRunSlack of a whole number of units, and those numbers
// add up to the `nominal_us` the reading laid onto them: no unit gained or lost.
bool levelRunsHold(const BurstStream& stream, int start, int end, double nominal_us, double unit_us,
                   const TimingFit& fit);

}  // namespace burstlex

#endif  // BURSTLEX_LEVEL_RUNS_H_
