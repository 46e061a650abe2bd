// The analyzer's clusters, and the cheap first test that bounds them from below.
#include "burstlex/analyzer_clusters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace burstlex {
namespace {

int repeatedClusters(const std::vector<double>& durations) {
  int n = 0;
  for (const Cluster& c : clusterDurations(durations)) n += c.count >= 2 ? 1 : 0;
  return n;
}

struct Random {
  uint32_t state;
  double upTo(double max) {
    state = state * 1664525u + 1013904223u;
    return (state >> 8) % 1000000 / 1000000.0 * max;
  }
};

// Jittered copies of a few lengths, lengths at the edge of a cluster's reach, and noise.
TEST(AnalyzerClusters, CheapTestNeverExceedsTheRepeatedClusters) {
  struct Case {
    const char* what;
    std::vector<double> lengths;  // each taken many times, with `jitter`
    double jitter;
    bool noise;
  } cases[] = {
      {"pulse distance", {560, 1690}, 0.15, false},
      {"pulse width", {600, 1200}, 0.1, false},
      {"three lengths", {300, 900, 2700}, 0.1, false},
      {"sixteen grid lengths", {760, 896, 1032, 1168, 1304, 1440, 1576, 1712}, 0.02, false},
      {"reach apart", {1000, 1410, 1410 * 1.35 + 61, 4000}, 0.0, false},
      {"noise", {}, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (uint32_t seed = 1; seed <= 50; ++seed) {
      Random random{seed};
      std::vector<double> durations;
      for (int i = 0; i < 400; ++i) {
        if (c.noise) {
          durations.push_back(100 + random.upTo(20000));
          continue;
        }
        const double length = c.lengths[static_cast<size_t>(i) % c.lengths.size()];
        durations.push_back(length * (1 - c.jitter + random.upTo(2 * c.jitter)));
      }
      const int bound = leastRepeatedClusters(durations);
      ASSERT_LE(bound, repeatedClusters(durations)) << seed;
      const auto [low, high] = std::minmax_element(durations.begin(), durations.end());
      for (int most = 0; most <= 3; ++most) {
        ASSERT_EQ(repeatsMoreThan(durations, most), bound > most) << seed << " " << most;
        // The range's test never clears durations that repeat too often.
        if (fewRepeatBins(*low, *high, most)) {
          ASSERT_LE(bound, most) << seed << " " << most;
        }
      }
    }
  }
}

// The clusters as the definition gives them: the durations sorted, each cluster taking in every
// following one up to 1.35 times its shortest plus 60 µs.
std::vector<Cluster> sortedClusters(std::vector<double> durations) {
  std::sort(durations.begin(), durations.end());
  std::vector<Cluster> out;
  double sum = 0;
  for (double us : durations) {
    if (out.empty() || us > out.back().low * 1.35 + 60) {
      if (!out.empty()) out.back().mean = sum / out.back().count;
      out.push_back(Cluster{us, us, 0, 0});
      sum = 0;
    }
    out.back().high = us;
    ++out.back().count;
    sum += us;
  }
  if (!out.empty()) out.back().mean = sum / out.back().count;
  return out;
}

// Whole µs as learning hardware gives them, of one to sixteen lengths (the first few clusters
// are found by scans, the rest by a sort), at the edge of a cluster's reach and not.
TEST(AnalyzerClusters, ClustersAreThoseOfTheSortedDurations) {
  for (uint32_t seed = 1; seed <= 300; ++seed) {
    Random random{seed};
    const int lengths = 1 + static_cast<int>(random.upTo(16));
    const double jitter = random.upTo(0.2);
    std::vector<double> durations;
    for (int i = 0; i < 20 + static_cast<int>(random.upTo(300)); ++i) {
      const double length = 200 * (1 + static_cast<int>(random.upTo(lengths)));
      durations.push_back(std::round(length * (1 - jitter + random.upTo(2 * jitter))));
    }
    const std::vector<Cluster> found = clusterDurations(durations);
    const std::vector<Cluster> sorted = sortedClusters(durations);
    ASSERT_EQ(found.size(), sorted.size()) << seed;
    for (size_t i = 0; i < found.size(); ++i) {
      EXPECT_EQ(found[i].low, sorted[i].low) << seed << " " << i;
      EXPECT_EQ(found[i].high, sorted[i].high) << seed << " " << i;
      EXPECT_EQ(found[i].count, sorted[i].count) << seed << " " << i;
      EXPECT_EQ(found[i].mean, sorted[i].mean) << seed << " " << i;
    }
  }
}

// One or two lengths are told without the loop over the clusters: the same cluster as the
// loop finds, for durations inside, between (overlapping ranges, a tie of the means' distances)
// and outside the lengths, and for a duration that is not a number.
TEST(AnalyzerClusters, FewLengthsFitAsTheLoopFitsThem) {
  const std::vector<std::vector<double>> codes = {
      {560, 560, 580},
      {560, 570, 1690, 1700},
      {400, 410, 640, 650},  // ranges that overlap from 503 to 518 µs
      {100, 200},            // 150 as near to either mean, and in both ranges
  };
  const double probes[] = {0,   120, 150, 180,  300,  480,  510,         560,
                           620, 700, 800, 1100, 1690, 2100, std::nan("")};
  for (const std::vector<double>& durations : codes) {
    const std::vector<Cluster> clusters = clusterDurations(durations);
    ASSERT_LE(clusters.size(), 2u);
    for (double us : probes) {
      EXPECT_EQ(fittingCluster(clusters, us),
                nearestFittingCluster(clusters.data(), clusters.size(), us))
          << durations.size() << " " << us;
    }
  }
}

// One cluster stretched to its full reach, at many scales: counted once at most.
TEST(AnalyzerClusters, CheapTestCountsAClusterAtItsFullReachOnce) {
  for (double low = 100; low < 40000; low *= 1.07) {
    const std::vector<double> durations(8, low);
    std::vector<double> both = durations;
    both.insert(both.end(), 8, low * 1.35 + 59.99);
    ASSERT_EQ(repeatedClusters(both), 1) << low;
    EXPECT_LE(leastRepeatedClusters(both), 1) << low;
  }
}

TEST(AnalyzerClusters, CheapTestTellsNoiseFromTwoLengths) {
  Random random{7};
  std::vector<double> noise, two;
  for (int i = 0; i < 400; ++i) {
    noise.push_back(100 + random.upTo(20000));
    two.push_back((i % 2 == 0 ? 560 : 1690) * (0.85 + random.upTo(0.3)));
  }
  EXPECT_GT(leastRepeatedClusters(noise), 2);
  EXPECT_LE(leastRepeatedClusters(two), 2);
}

// The range's test clears a code's marks, of one or two lengths, without their bins, but not
// noise, whose marks the bins must judge.
TEST(AnalyzerClusters, RangeTestClearsMarksOfFewLengths) {
  const struct {
    double low, high;
    bool few;
  } cases[] = {
      {560 * 0.85, 560 * 1.15, true},    // pulse distance's one mark length
      {600 * 0.9, 1200 * 1.1, true},     // pulse width's two
      {100, 20100, false},               // noise
      {560 * 0.85, 4500 * 1.15, false},  // a lead-in's long mark among the data marks
  };
  for (const auto& c : cases) EXPECT_EQ(fewRepeatBins(c.low, c.high, 2), c.few) << c.low;
}

// Durations beyond the bins' quick lookup (below 1 µs past the offset, negative, not a number,
// or past 2^64) fall in the open-ended first and last bins, which the bound leaves out, each
// taken many times and beside two lengths that repeat.
TEST(AnalyzerClusters, CheapTestLeavesDurationsBeyondTheBinsOut) {
  const double offset = 60 / 0.35;  // as the bins are laid: us + offset grows by 1.35
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const double extremes[] = {
      -offset,           1 - offset - 1e-9, -1e6, -0.0 - offset, -inf, nan, inf, 1e30,
      std::ldexp(1, 64), std::ldexp(1, 63), -1e30};
  for (double us : extremes) {
    std::vector<double> durations(8, us);
    EXPECT_EQ(leastRepeatedClusters(durations), 0) << us;
    for (int i = 0; i < 8; ++i) durations.insert(durations.end(), {560, 1690});
    EXPECT_EQ(leastRepeatedClusters(durations), 2) << us;
  }
}

// The analyzer rejects noise from some of its marks before it has the rest: that holds only
// while the bound never falls as durations are added, whatever they are.
TEST(AnalyzerClusters, CheapTestNeverFallsAsDurationsAreAdded) {
  for (uint32_t seed = 1; seed <= 200; ++seed) {
    Random random{seed};
    const double spread = 200 + random.upTo(30000);
    std::vector<double> durations;
    int bound = 0;
    for (int i = 0; i < 300; ++i) {
      // Mostly a few lengths, sometimes anything: bins fill at different rates.
      const double us =
          random.upTo(1) < 0.7 ? 560 * (1 + static_cast<int>(random.upTo(4))) : random.upTo(spread);
      durations.push_back(us);
      const int now = leastRepeatedClusters(durations);
      ASSERT_GE(now, bound) << seed << " " << i;
      bound = now;
    }
  }
}

}  // namespace
}  // namespace burstlex
