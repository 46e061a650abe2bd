// Groups of similar durations: the mark and space lengths that a regular code uses.
#ifndef BURSTLEX_ANALYZER_CLUSTERS_H_
#define BURSTLEX_ANALYZER_CLUSTERS_H_

#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

namespace burstlex {

// Durations that lie close together, in µs.
struct Cluster {
  double low = 0;
  double high = 0;
  double mean = 0;
  int count = 0;
  double fit_low = 0;  // what fittingCluster takes in: the range widened (set with the mean)
  double fit_high = 0;
};

// The shortest, the longest and the sum, in their order, of some durations: what
// clusterDurations measures of them first, measured instead where they are gathered.
struct DurationMeasures {
  double low = std::numeric_limits<double>::infinity();
  double high = -std::numeric_limits<double>::infinity();
  double sum = 0;
};

inline void measureDuration(double us, DurationMeasures* m) {
  m->low = m->low < us ? m->low : us;
  m->high = m->high > us ? m->high : us;
  m->sum += us;
}

// Sorts the durations and cuts them into clusters, shortest first. A cluster takes in every
// following duration up to 1.35 times its shortest plus 60 µs: a learner's jitter stays inside,
// the ratios of real codings (1:2, 1:3, steps of one unit) fall outside. `reach` widens or
// narrows that ratio (1.35 is the default; the fine grid of 16 space lengths uses less).
constexpr double kClusterReach = 1.35;
std::vector<Cluster> clusterDurations(std::vector<double> durations, double reach = kClusterReach);

// The same, for durations measured as they were gathered (`all` their measures).
std::vector<Cluster> clusterMeasuredDurations(const std::vector<double>& durations,
                                              const DurationMeasures& all,
                                              double reach = kClusterReach);
// (Into `clusters`, whose room is kept from call to call.)
void clusterMeasuredDurations(const std::vector<double>& durations, const DurationMeasures& all,
                              double reach, std::vector<Cluster>* clusters);

// A lower bound, found without sorting, on the clusters of two durations or more that
// clusterDurations(durations) makes: a cheap first test that rejects noise, whose durations
// fill many lengths. The durations are put in bins of ratio 1.36 over us + 60 / 0.35 µs (so
// that the ratio between the bins of any two durations that share a cluster is under 1.36);
// a bin holds parts of at most three clusters, so four durations in it put two in one cluster,
// and bins two or more apart share no cluster. The bound never falls when durations are added
// (a bin's count only grows, and the most bins two apart among those of four are found), so
// that one found for some of a code's durations holds for all of them.
int leastRepeatedClusters(const std::vector<double>& durations);

// leastRepeatedClusters(durations) > most, told as soon as the durations put in their bins so
// far show it (which, the bound never falling, holds for all of them).
bool repeatsMoreThan(const std::vector<double>& durations, int most);

// The same, a batch at a time: addRepeats puts `count` durations in their bins and is true
// once the durations put in so far show more than `most` repeated lengths.
constexpr int kRepeatBins = 80;  // up to 2^31 µs and beyond
struct RepeatBins {
  int count[kRepeatBins] = {};
  int full = 0;  // bins of four: the bound is at most that many
};
bool addRepeats(const double* durations, size_t count, int most, RepeatBins* bins);

// Whether durations from `low` to `high` fall in so few neighbouring bins that no more than
// `most` of them, two or more apart, can fill: no durations within that range are told to repeat
// more than `most` times over (a test cheaper than putting them in their bins).
bool fewRepeatBins(double low, double high, int most);

// Whether the cluster takes `us` in: within its range widened by 12% of its mean and 60 µs on
// either side.
inline bool takesIn(const Cluster& c, double us) {
  return !(us < c.fit_low || us > c.fit_high);
}

// The index of the cluster of the `count` from `first` that `us` fits, or -1: of those that
// take it in, the one of the nearest mean, the first where two are as near.
int nearestFittingCluster(const Cluster* first, size_t count, double us);

// The same, inline where it is called for each duration: one or two lengths, as most codes
// have, told without the loop.
inline int fittingCluster(const Cluster* first, size_t count, double us) {
  if (count == 1) return takesIn(first[0], us) ? 0 : -1;
  if (count == 2) {
    if (!takesIn(first[1], us)) return takesIn(first[0], us) ? 0 : -1;
    if (!takesIn(first[0], us)) return 1;
    return std::fabs(us - first[1].mean) < std::fabs(us - first[0].mean) ? 1 : 0;
  }
  return nearestFittingCluster(first, count, us);
}

inline int fittingCluster(const std::vector<Cluster>& clusters, double us) {
  return fittingCluster(clusters.data(), clusters.size(), us);
}

}  // namespace burstlex

#endif  // BURSTLEX_ANALYZER_CLUSTERS_H_
