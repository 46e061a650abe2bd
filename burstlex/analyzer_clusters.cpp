// Single-pass clustering of sorted durations, and the fit of one duration to the clusters.
#include "burstlex/analyzer_clusters.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace burstlex {

std::vector<Cluster> clusterDurations(std::vector<double> durations, double reach) {
  std::sort(durations.begin(), durations.end());
  std::vector<Cluster> out;
  double sum = 0;
  for (double us : durations) {
    if (out.empty() || us > out.back().low * reach + 60) {
      if (!out.empty()) out.back().mean = sum / out.back().count;
      out.push_back(Cluster{us, us, us, 0});
      sum = 0;
    }
    Cluster& c = out.back();
    c.high = us;
    ++c.count;
    sum += us;
  }
  if (!out.empty()) out.back().mean = sum / out.back().count;
  return out;
}

namespace {

constexpr double kBinOffsetUs = 60 / 0.35;  // a cluster's reach: us + offset grows by 1.35
constexpr double kBinRatio = 1.36;
constexpr int kBins = 80;  // up to 2^31 µs and beyond
constexpr int kOctaves = 64;

// The lower edges of the bins over us + kBinOffsetUs, the first from 0, and for each power of
// two the last bin whose edge lies at or below it: a bin is found from the exponent of
// us + kBinOffsetUs and at most three steps on (1.36 to the third is over 2), not by a search
// over all edges.
struct BinEdges {
  double edge[kBins] = {};
  int octave[kOctaves] = {};
  BinEdges() {
    double e = kBinOffsetUs;
    for (int i = 1; i < kBins; ++i, e *= kBinRatio) edge[i] = e;
    for (int k = 0; k < kOctaves; ++k) octave[k] = lastEdgeAtOrBelow(std::ldexp(1.0, k), 0);
  }
  int lastEdgeAtOrBelow(double x, int from) const {
    int i = from;
    while (i + 1 < kBins && edge[i + 1] <= x) ++i;
    return i;
  }
};

const BinEdges& binEdges() {
  static const BinEdges bins;
  return bins;
}

// The bin of `us`: the last whose edge lies at or below us + kBinOffsetUs.
int binOf(const BinEdges& bins, double us) {
  const double x = us + kBinOffsetUs;
  if (x >= 1 && x < std::ldexp(1.0, kOctaves - 1)) {
    uint64_t raw = 0;
    std::memcpy(&raw, &x, sizeof raw);
    const int exponent = static_cast<int>((raw >> 52) & 0x7FF) - 1023;
    return bins.lastEdgeAtOrBelow(x, bins.octave[exponent]);
  }
  const double* at = std::upper_bound(bins.edge, bins.edge + kBins, x);
  return at == bins.edge ? 0 : static_cast<int>(at - bins.edge - 1);
}

}  // namespace

int leastRepeatedClusters(const std::vector<double>& durations) {
  const BinEdges& bins = binEdges();
  int count[kBins] = {};
  for (double us : durations) ++count[binOf(bins, us)];
  int found = 0;
  int last = -2;
  for (int i = 1; i + 1 < kBins; ++i) {  // the first and last bins are open-ended
    if (count[i] < 4 || i < last + 2) continue;
    ++found;
    last = i;
  }
  return found;
}

int fittingCluster(const std::vector<Cluster>& clusters, double us) {
  int best = -1;
  double best_distance = 0;
  for (size_t i = 0; i < clusters.size(); ++i) {
    const Cluster& c = clusters[i];
    const double slack = 0.12 * c.mean + 60;
    if (us < c.low - slack || us > c.high + slack) continue;
    const double distance = us < c.mean ? c.mean - us : us - c.mean;
    if (best < 0 || distance < best_distance) {
      best = static_cast<int>(i);
      best_distance = distance;
    }
  }
  return best;
}

}  // namespace burstlex
