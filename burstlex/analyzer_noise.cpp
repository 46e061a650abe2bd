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

// The marks' range is tested after each kBatch marks in all: it only widens, so where it is
// tested changes nothing but the cost (a test costs far more than taking a mark in). Takes the
// marks from..to-1 in with `widen(first, end)`, a run at a time, `until_test` the marks still to
// take before the next test (`few()`); false once a test fails.
template <typename Widen, typename Few>
bool fewInBatches(int from, int to, int* until_test, const Widen& widen, const Few& few) {
  for (int i = from; i < to;) {
    const int end = std::min(to, i + *until_test);
    widen(i, end);
    *until_test -= end - i;
    i = end;
    if (*until_test > 0) continue;
    if (!few()) return false;
    *until_test = static_cast<int>(kBatch);
  }
  return true;
}

// The range of stored marks, whole µs as stored; a negative one counts as 0, as storedUs reads
// it. (Over stored values, the compiler takes several at a time.)
struct StoredMarks {
  int32_t least = std::numeric_limits<int32_t>::max();
  int32_t most = 0;
};

BURSTLEX_ALSO_FOR_AVX2
void widen(const int32_t* durations, int first, int end, StoredMarks* marks) {
  int32_t least = marks->least, most = marks->most;
  for (int i = first; i < end; ++i) {
    least = std::min(least, durations[2 * i]);
    most = std::max(most, durations[2 * i]);
  }
  marks->least = least;
  marks->most = most;
}

bool fewBins(const StoredMarks& marks) {
  if (marks.least > marks.most) return true;  // no marks
  return fewRepeatBins(static_cast<double>(std::max(marks.least, 0)),
                       static_cast<double>(marks.most), 2);
}

}  // namespace

bool marksRepeatTooOften(const std::vector<Pair>& pairs, const std::vector<Span>& frames,
                         const int32_t* stored) {
  // The marks' range first, which costs less than their bins: the marks of a code lie within a
  // few bins, which cannot fill more than two bins apart. Noise spreads its marks wide within the
  // first batch, and is put in its bins from there.
  const auto few_bins = [&] {
    int until_test = static_cast<int>(kBatch);
    if (stored != nullptr) {
      StoredMarks marks;
      const auto widen_stored = [&](int first, int end) { widen(stored, first, end, &marks); };
      const auto few = [&] { return fewBins(marks); };
      for (const Span& f : frames) {
        if (f.size() >= 4 && !fewInBatches(f.first + 1, f.last, &until_test, widen_stored, few)) {
          return false;
        }
      }
      return few();
    }
    double low = std::numeric_limits<double>::infinity(), high = -low;
    const Pair* const at = pairs.data();
    const auto widen_pairs = [&](int first, int end) {
      for (int i = first; i < end; ++i) {
        const double us = at[i].mark;
        low = us < low ? us : low;
        high = high < us ? us : high;
      }
    };
    const auto few = [&] { return fewRepeatBins(low, high, 2); };
    for (const Span& f : frames) {
      if (f.size() >= 4 && !fewInBatches(f.first + 1, f.last, &until_test, widen_pairs, few)) {
        return false;
      }
    }
    return few();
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
    StoredMarks marks;
    const auto widen_stored = [&](int first, int end) { widen(durations, first, end, &marks); };
    const auto few = [&] { return fewBins(marks); };
    int until_test = static_cast<int>(kBatch);
    for (int k = 0; k < 2; ++k) {
      if (part_pairs[k] >= 4 &&
          !fewInBatches(parts[k][0] + 1, parts[k][1], &until_test, widen_stored, few)) {
        return false;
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
