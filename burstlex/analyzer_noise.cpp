// The analyzer's shortcuts past noise: what the stored durations, or the marks of the frames
// found, already show before any duration is clustered. Noise fills many lengths; told early, it
// costs a pass or two over its durations instead of their clustering and the reading of its
// frames. The readings are the same with these tests as without them.
#include "burstlex/analyzer_noise.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <vector>

#include "burstlex/analyzer_clusters.h"

namespace burstlex {

namespace {

constexpr size_t kBatch = 64;  // durations put in their bins at a time

}  // namespace

bool marksRepeatTooOften(const std::vector<Pair>& pairs, const std::vector<Span>& frames) {
  // The marks' range first, which costs less than their bins: the marks of a code lie within a
  // few bins, which cannot fill more than two bins apart. Noise spreads its marks wide within the
  // first batch, and is put in its bins from there.
  // (The range only widens, so where it is tested changes nothing but the cost: after each
  // kBatch marks.)
  const auto few_bins = [&] {
    double low = std::numeric_limits<double>::infinity(), high = -low;
    const Pair* const at = pairs.data();
    int until_test = static_cast<int>(kBatch);
    for (const Span& f : frames) {
      if (f.size() < 4) continue;
      for (int i = f.first + 1; i < f.last;) {
        const int to = std::min(f.last, i + until_test);
        until_test -= to - i;
        for (; i < to; ++i) {
          const double us = at[i].mark;
          low = us < low ? us : low;
          high = high < us ? us : high;
        }
        if (until_test > 0) continue;
        if (!fewRepeatBins(low, high, 2)) return false;
        until_test = static_cast<int>(kBatch);
      }
    }
    return fewRepeatBins(low, high, 2);
  };
  if (few_bins()) return false;
  // Put in their bins a batch at a time, as storedShape does.
  RepeatBins bins;
  double batch[kBatch];
  size_t batched = 0;
  for (const Span& f : frames) {
    if (f.size() < 4) continue;
    for (int i = f.first + 1; i < f.last; ++i) {
      batch[batched++] = pairs[static_cast<size_t>(i)].mark;
      if (batched < std::size(batch)) continue;
      if (addRepeats(batch, batched, 2, &bins)) return true;
      batched = 0;
    }
  }
  return addRepeats(batch, batched, 2, &bins);
}

Stored storedShape(const BurstStream& s, double limit, const StoredSpread& spread) {
  // A space of kMinGapUs or more may end a frame, by the median or before a lead-in. (It ends a
  // pair whatever the limit, which is never as long.)
  static_assert(kMaxBreakUs < kMinGapUs, "a space that may end a frame always ends a pair");
  if (spread.longest_inner >= kMinGapUs) return Stored::kNotYetKnown;
  const int32_t* durations = s.durations;
  const int n = codePairs(s);
  const int32_t least = static_cast<int32_t>(std::ceil(limit));  // a whole µs at or over it
  const auto ends_pair = [&](int i) { return std::max(durations[2 * i + 1], 0) >= least; };
  // The stored pairs of each part, the last one's space ending it.
  const int parts[2][2] = {{0, s.once_pairs - 1}, {s.once_pairs, n - 1}};
  // Where the limit lies at or under the shortest space inside a part, each of them ends a pair,
  // and the pairs are the stored ones.
  const bool all_end = least <= spread.shortest_inner;
  int part_pairs[2] = {1, 1};
  for (int k = 0; k < 2; ++k) {
    if (all_end) {
      part_pairs[k] += std::max(parts[k][1] - parts[k][0], 0);
      continue;
    }
    for (int i = parts[k][0]; i < parts[k][1]; ++i) part_pairs[k] += ends_pair(i) ? 1 : 0;
  }
  // The marks' range first, as marksRepeatTooOften measures it (and tests it, a batch at a time).
  const auto few_bins_of_stored = [&] {
    int32_t least_mark = std::numeric_limits<int32_t>::max(), most_mark = 0;
    const auto few = [&] {
      if (least_mark > most_mark) return true;  // no marks
      return fewRepeatBins(static_cast<double>(std::max(least_mark, 0)),
                           static_cast<double>(most_mark), 2);
    };
    int until_test = static_cast<int>(kBatch);
    for (int k = 0; k < 2; ++k) {
      if (part_pairs[k] < 4) continue;
      const int last = parts[k][1];
      for (int i = parts[k][0] + 1; i < last;) {
        const int to = std::min(last, i + until_test);
        until_test -= to - i;
        for (; i < to; ++i) {
          least_mark = std::min(least_mark, durations[2 * i]);
          most_mark = std::max(most_mark, durations[2 * i]);
        }
        if (until_test > 0) continue;
        if (!few()) return false;
        until_test = static_cast<int>(kBatch);
      }
    }
    return few();
  };
  const auto few_bins = [&] {
    if (all_end) return few_bins_of_stored();
    double low = std::numeric_limits<double>::infinity(), high = -low;
    size_t seen = 0;
    for (int k = 0; k < 2; ++k) {
      if (part_pairs[k] < 4) continue;
      for (int i = parts[k][0] + 1; i < parts[k][1]; ++i) {
        if (!ends_pair(i - 1) || !ends_pair(i)) continue;
        const double us = storedUs(durations, 2 * i);
        low = us < low ? us : low;
        high = high < us ? us : high;
        if (++seen % kBatch == 0 && !fewRepeatBins(low, high, 2)) return false;
      }
    }
    return fewRepeatBins(low, high, 2);
  };
  if (few_bins()) return Stored::kFramesAreParts;
  // Put in their bins a batch at a time: noise shows itself within the first few.
  RepeatBins bins;
  double batch[kBatch];
  size_t batched = 0;
  for (int k = 0; k < 2; ++k) {
    if (part_pairs[k] < 4) continue;
    for (int i = parts[k][0] + 1; i < parts[k][1]; ++i) {
      if (!ends_pair(i - 1) || !ends_pair(i)) continue;
      batch[batched++] = storedUs(durations, 2 * i);
      if (batched < std::size(batch)) continue;
      if (addRepeats(batch, batched, 2, &bins)) return Stored::kNoise;
      batched = 0;
    }
  }
  return addRepeats(batch, batched, 2, &bins) ? Stored::kNoise : Stored::kFramesAreParts;
}

}  // namespace burstlex
