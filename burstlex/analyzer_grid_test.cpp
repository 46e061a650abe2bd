// The grid of the pulse position codings: the bounded sweep finds the grid that judging every
// step on every space finds.
#include "burstlex/analyzer_grid.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "burstlex/encoder_cases_for_test.h"

namespace burstlex {
namespace {

struct Grid {
  bool found = false;
  BitCoding coding = BitCoding::kPulseDistance;
  double base = 0;
  double step = 0;
  bool operator==(const Grid& o) const {
    return found == o.found && coding == o.coding && base == o.base && step == o.step;
  }
};

Grid gridOf(const std::vector<double>& spaces, GridSearch search) {
  Grid g;
  g.found = spaceGrid(spaces, &g.coding, &g.base, &g.step, search);
  return g;
}

// Spaces of invented codes as captures give them (levels on a grid of four or sixteen lengths,
// jitter, carrier periods or whole µs, so that lengths repeat, strays, two lengths of pulse
// distance, spaces a grid of half the step fits as well, fine grids) and noise: the bounded sweep
// gives the exhaustive sweep's grid, bit for bit.
TEST(AnalyzerGrid, BoundedSweepFindsTheExhaustiveGrid) {
  CaseRandom rng{2222};
  int found = 0, cases = 0;
  for (int round = 0; round < 3000; ++round) {
    const int kind = static_cast<int>(rng.upTo(6));
    const int levels = kind == 0 || kind == 5 ? 4
                       : kind == 1            ? 16
                       : kind == 2            ? 2
                       : kind == 3            ? 8
                                              : 0;
    // Kind 5: fine grids, whose sweeps start at the shortest step, some with spaces below half
    // a step under the base, and some too short to sweep at all.
    const double base = kind == 5 ? rng.uniform(60, 300) : rng.uniform(150, 1800);
    const double step = kind == 5 ? rng.uniform(20, 140) : rng.uniform(60, 700);
    const double jitter = rng.uniform(0, kind == 1 ? 0.02 : 0.08);
    // Durations as stored: whole carrier periods, whole µs, or (as tests may give them) neither.
    const uint32_t rounding = rng.upTo(2);
    const double period = rounding == 0 ? 1e6 / rng.uniform(30000, 56000) : 0;
    const int count = 3 + static_cast<int>(rng.upTo(kind == 4 ? 40 : 300));
    const int stride = kind == 3 ? 2 : 1;  // every second level: a coarser grid fits as well
    std::vector<double> spaces;
    for (int i = 0; i < count; ++i) {
      double us = levels == 0 ? rng.uniform(100, 9000)
                              : base + step * stride *
                                           static_cast<double>(rng.upTo(
                                               static_cast<uint32_t>(levels / stride - 1)));
      us *= 1 + rng.uniform(-jitter, jitter);
      if (rng.upTo(60) == 0) us = rng.uniform(50, 6000);  // a stray of damage
      if (period > 0) us = period * static_cast<double>(static_cast<long>(us / period + 0.5));
      if (rounding == 1) us = static_cast<double>(static_cast<long>(us + 0.5));
      spaces.push_back(us);
    }
    const Grid exhaustive = gridOf(spaces, GridSearch::kExhaustive);
    ASSERT_EQ(gridOf(spaces, GridSearch::kBounded), exhaustive)
        << "round " << round << ": " << spaces.size() << " spaces, " << levels << " levels";
    found += exhaustive.found ? 1 : 0;
    ++cases;
  }
  // Both grids found and codes without one were tried.
  EXPECT_GT(found, cases / 4);
  EXPECT_LT(found, cases * 3 / 4);
}

}  // namespace
}  // namespace burstlex
