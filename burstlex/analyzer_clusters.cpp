// Single-pass clustering of sorted durations, and the fit of one duration to the clusters.
#include "burstlex/analyzer_clusters.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>

#include "burstlex/in_fours.h"

namespace burstlex {

namespace {

constexpr size_t kScannedClusters = 4;  // clusters found by a scan each; beyond them, a sort

// A cluster's mean, and the range fittingCluster takes in: widened by 12% of the mean and 60 µs.
void closeCluster(double sum, Cluster* c) {
  c->mean = sum / c->count;
  const double slack = 0.12 * c->mean + 60;
  c->fit_low = c->low - slack;
  c->fit_high = c->high + slack;
}

// What a scan for the cluster from `low` up to `limit` measures: the cluster's longest, count
// and sum, and the shortest and sum of the durations beyond it (the longest of them is the
// longest of all those scanned, beyond the limit where a scan is needed). Those at or below
// `taken` are in earlier clusters; with `kFirst` there are none, and they are not looked for.
struct ClusterScan {
  double high = 0;
  int count = 0;
  double sum = 0;
  double beyond_low = 0;
  double beyond_sum = 0;
};

// (Kept out of line, where the loop keeps every measure in a register.)
template <bool kFirst>
[[gnu::noinline]] ClusterScan scanCluster(const std::vector<double>& durations, double taken,
                                          double low, double limit) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  double c_high = low, c_sum = 0;
  int c_count = 0;
  double b_low = kInf, b_sum = 0;
  const auto take = [&](double us) {
    if (!kFirst && us <= taken) return;
    if (us <= limit) {
      c_high = c_high > us ? c_high : us;
      ++c_count;
      c_sum += us;
    } else {
      b_low = b_low < us ? b_low : us;
      b_sum += us;
    }
  };
  takeInFours(durations.data(), durations.data() + durations.size(), take);
  return ClusterScan{c_high, c_count, c_sum, b_low, b_sum};
}

}  // namespace

std::vector<Cluster> clusterDurations(std::vector<double> durations, double reach) {
  DurationMeasures all;
  for (double us : durations) measureDuration(us, &all);
  return clusterMeasuredDurations(durations, all, reach);
}

std::vector<Cluster> clusterMeasuredDurations(const std::vector<double>& durations,
                                              const DurationMeasures& all, double reach) {
  std::vector<Cluster> out;
  clusterMeasuredDurations(durations, all, reach, &out);
  return out;
}

void clusterMeasuredDurations(const std::vector<double>& durations, const DurationMeasures& all,
                              double reach, std::vector<Cluster>* clusters) {
  std::vector<Cluster>& out = *clusters;
  out.clear();
  out.reserve(4);
  if (durations.empty()) return;
  // The first clusters, as a code has few lengths, found without sorting: each by a scan over the
  // durations not yet taken, which measures those beyond it too (their shortest the next one's
  // start), so that where they are all one cluster it is found by the same scan. Each cluster's
  // mean is summed in the durations' order (whole µs sum alike in any order). The measures are
  // kept in locals of their own, which the compiler holds in registers through the loops.
  constexpr double kInf = std::numeric_limits<double>::infinity();
  double low = all.low, high = all.high, sum = all.sum;  // of the durations not yet taken
  double taken = -kInf;                                  // all up to this are in a cluster
  size_t left = durations.size();
  while (left > 0) {
    const double limit = low * reach + 60;
    if (high <= limit) {  // the rest is one cluster
      Cluster c{low, high, low, static_cast<int>(left)};
      closeCluster(sum, &c);
      out.push_back(c);
      return;
    }
    if (out.size() == kScannedClusters) break;
    // The first scan takes every duration: none is yet in a cluster.
    const ClusterScan scan = out.empty() ? scanCluster<true>(durations, taken, low, limit)
                                         : scanCluster<false>(durations, taken, low, limit);
    Cluster c{low, scan.high, low, scan.count};
    closeCluster(scan.sum, &c);
    out.push_back(c);
    left -= static_cast<size_t>(scan.count);
    taken = limit;
    low = scan.beyond_low;
    sum = scan.beyond_sum;
  }
  if (left == 0) return;
  // More lengths than that: the rest sorted, each cluster then taking in the durations that follow.
  std::vector<double> rest;
  rest.reserve(left);
  std::copy_if(durations.begin(), durations.end(), std::back_inserter(rest),
               [taken](double us) { return !(us <= taken); });
  std::sort(rest.begin(), rest.end());
  sum = 0;
  const size_t scanned = out.size();
  for (double us : rest) {
    if (out.size() == scanned || us > out.back().low * reach + 60) {
      if (out.size() > scanned) closeCluster(sum, &out.back());
      out.push_back(Cluster{us, us, us, 0});
      sum = 0;
    }
    Cluster& c = out.back();
    c.high = us;
    ++c.count;
    sum += us;
  }
  closeCluster(sum, &out.back());
}

namespace {

constexpr double kBinOffsetUs = 60 / 0.35;  // a cluster's reach: us + offset grows by 1.35
constexpr double kBinRatio = 1.36;
constexpr int kOctaves = 64;
constexpr int kStepsPerOctave = 8;  // each spans a ratio under 1.36: one edge at most inside

// The lower edges of the bins over us + kBinOffsetUs, the first from 0 (and an edge beyond
// the last bin, never reached), and for each eighth of a power of two the last bin whose edge
// lies at or below its start: a bin is found from the exponent and the first three fraction bits
// of us + kBinOffsetUs and one comparison, not by a search over all edges.
struct BinEdges {
  double edge[kRepeatBins + 1] = {};
  int start[kOctaves * kStepsPerOctave] = {};
  BinEdges() {
    double e = kBinOffsetUs;
    for (int i = 1; i < kRepeatBins; ++i, e *= kBinRatio) edge[i] = e;
    edge[kRepeatBins] = std::numeric_limits<double>::infinity();
    // The starts grow with k, and so do their bins: each search goes on from the last.
    int i = 0;
    double octave = 1;  // 2 to the power of k / kStepsPerOctave, exact
    for (int k = 0; k < kOctaves * kStepsPerOctave; ++k) {
      if (k > 0 && k % kStepsPerOctave == 0) octave *= 2;
      const double from = (1.0 + (k % kStepsPerOctave) / 8.0) * octave;
      while (i + 1 < kRepeatBins && edge[i + 1] <= from) ++i;
      start[k] = i;
    }
  }
};

const BinEdges& binEdges() {
  static const BinEdges bins;
  return bins;
}

// The bin of `us`: the last whose edge lies at or below us + kBinOffsetUs.
int binOf(const BinEdges& bins, double us) {
  const double x = us + kBinOffsetUs;
  // The sign, exponent and first three fraction bits, less those of 1: below the steps' count
  // just where 1 <= x < 2^kOctaves (a negative x, or one not a number, lies far beyond them), so
  // that one comparison of whole numbers tells both bounds.
  uint64_t raw = 0;
  std::memcpy(&raw, &x, sizeof raw);
  const uint64_t step = (raw >> 49) - uint64_t{1023} * kStepsPerOctave;
  if (step < uint64_t{kOctaves} * kStepsPerOctave) {
    const int i = bins.start[step];
    return bins.edge[i + 1] <= x ? i + 1 : i;
  }
  const double* at = std::upper_bound(bins.edge, bins.edge + kRepeatBins, x);
  return at == bins.edge ? 0 : static_cast<int>(at - bins.edge - 1);
}

// The most bins two or more apart that hold four durations each (the first and last bins are
// open-ended and left out): found leftmost first, which no other choice of bins beats.
int separatedFullBins(const int* count) {
  int found = 0;
  int last = -2;
  for (int i = 1; i + 1 < kRepeatBins; ++i) {
    if (count[i] < 4 || i < last + 2) continue;
    ++found;
    last = i;
  }
  return found;
}

// The bound grows only where a bin fills to four.
inline bool fillsBeyond(const BinEdges& edges, double us, int most, RepeatBins* bins) {
  return ++bins->count[binOf(edges, us)] == 4 && ++bins->full > most &&
         separatedFullBins(bins->count) > most;
}

}  // namespace

int leastRepeatedClusters(const std::vector<double>& durations) {
  const BinEdges& bins = binEdges();
  int count[kRepeatBins] = {};
  for (double us : durations) ++count[binOf(bins, us)];
  return separatedFullBins(count);
}

bool fewRepeatBins(double low, double high, int most) {
  // Bins w wide hold at most (w + 1) / 2 bins two or more apart.
  const BinEdges& edges = binEdges();
  return binOf(edges, high) - binOf(edges, low) + 1 <= 2 * most;
}

bool addRepeats(const double* durations, size_t count, int most, RepeatBins* bins) {
  const BinEdges& edges = binEdges();
  for (size_t i = 0; i < count; ++i) {
    if (fillsBeyond(edges, durations[i], most, bins)) return true;
  }
  return false;
}

bool repeatsMoreThan(const std::vector<double>& durations, int most) {
  RepeatBins bins;
  return addRepeats(durations.data(), durations.size(), most, &bins);
}

int nearestFittingCluster(const Cluster* first, size_t count, double us) {
  const Cluster* const end = first + count;
  int best = -1;
  double best_distance = 0;
  for (const Cluster* c = first; c != end; ++c) {
    if (us < c->fit_low || us > c->fit_high) continue;
    const double distance = std::fabs(us - c->mean);
    if (best < 0 || distance < best_distance) {
      best = static_cast<int>(c - first);
      best_distance = distance;
    }
  }
  return best;
}

}  // namespace burstlex
