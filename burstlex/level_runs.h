// Frames of a coding of one level a bit (<-1|1>: a 0 a space of one unit, a 1 a mark), or of
// bits sent as patterns of such levels (a mark in one of four slots): every
// duration is a run of whole units, and a run of n units can be read as n - 1 or n + 1 within
// the jitter a single duration is allowed. Such codes come from accurate captures only, so the
// runs are held to their units once the frame's scale and skew are known.
#ifndef BURSTLEX_LEVEL_RUNS_H_
#define BURSTLEX_LEVEL_RUNS_H_

#include "burstlex/burst_stream.h"
#include "burstlex/frame_template.h"
#include "burstlex/timing_fit.h"

namespace burstlex {

// The most a level frame's reading may leave unexplained (the fit's mean squared relative
// residual): its codes are accurate, so a run read a unit long or short beside another read a
// unit short or long (which keeps the units' sum) shows here.
constexpr double kLevelMaxResidual = 0.004;

// A space of such a frame is judged with the mark before it, as their period: within this share
// of a unit of the nominal period (a period of ten units strays by 0.6 at 6% jitter). A reading a
// unit off that this lets through is caught by levelRunsHold and kLevelMaxResidual.
constexpr double kLevelPeriodWindow = 0.6;

// A coding of one mark of one unit in one of four or more slots (Sejin's 1000, 0100, 0010,
// 0001): every symbol as long, at least three units, some beginning with a space and some ending
// with a mark, so that neighbours merge.
bool isSlotCoding(const Coding& coding);

// A coding of two symbols of one duration each, a space and a mark, or a slot coding.
inline bool isLevelCoding(const Coding& coding) {
  if (coding.symbol_count == 2) return coding.length[0] == 1 && coding.length[1] == 1;
  return coding.symbol_count >= 4 && isSlotCoding(coding);
}

// Whether the observed durations from `start` up to `end` (exclusive), scaled and skewed back by
// the frame's fit, are each within kLevelRunSlack of a whole number of units, and those numbers
// add up to the `nominal_us` the reading laid onto them: no unit gained or lost.
bool levelRunsHold(const BurstStream& stream, int start, int end, double nominal_us, double unit_us,
                   const TimingFit& fit);

// The unit of a level coding: its shortest duration.
double levelUnitUs(const Coding& coding);

}  // namespace burstlex

#endif  // BURSTLEX_LEVEL_RUNS_H_
