// The third stage of a generic reading: the data's mark and space lengths clustered, and the bit
// coding told from them (pulse distance, pulse width, bi-phase, or pulse position on a grid of
// space lengths, analyzer_grid.cpp). Strays of damage are dropped here so that the frames they
// stand in fail and their copies vote.
#ifndef BURSTLEX_ANALYZER_CODING_H_
#define BURSTLEX_ANALYZER_CODING_H_

#include <vector>

#include "burstlex/analyzer_clusters.h"
#include "burstlex/analyzer_frames.h"
#include "burstlex/analyzer_irp.h"
#include "burstlex/analyzer_pairs.h"

namespace burstlex {

// The lengths of the data and the coding they show.
struct DataShape {
  BitCoding coding = BitCoding::kPulseDistance;
  std::vector<Cluster> marks;
  std::vector<Cluster> spaces;
  double grid_base = 0;  // sixteen space lengths: base + n * step
  double grid_step = 0;
  double run_unit = 0;  // runs: one bit's length, marks `run_skew` longer and spaces shorter
  double run_skew = 0;
};

// The shape as a new one, its lists' room kept for the next coding told into it.
void clearShape(DataShape* shape);

// Runs: a mark or space of one to kMostRun bits.
constexpr int kMostRun = 4;

// The bits a run of `us` stands for in the runs coding, or 0 where it fits no whole number.
int runBits(const DataShape& shape, double us, bool mark);

// The data lengths read as runs of one bit's length (a fallback for codes that no other coding
// reads): every mark and space of the data one to kMostRun bits, marks of two lengths (as
// codingOf takes no more), spaces of two or more; false where they are not.
bool runsOf(const std::vector<Pair>& pairs, const std::vector<Span>& frames, DataShape* shape);

// The data lengths of the frames and the coding they show, into `shape`; false where they show
// no coding (too few symbols, more lengths than a coding uses, ratios no coding has). With
// `ends_apart`, long closing marks and trailers are left out of the data (clusterData).
bool codingOf(const std::vector<Pair>& pairs, const std::vector<Span>& frames, bool ends_apart,
              DataShape* shape);

}  // namespace burstlex

#endif  // BURSTLEX_ANALYZER_CODING_H_
