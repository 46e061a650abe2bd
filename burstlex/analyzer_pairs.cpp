// The first stage of a generic reading: the stored durations as pairs of a mark and a space,
// with marks that the capture broke in two by a very short space merged back. The limit of such
// a space comes from the code's own short durations, and is found without selecting them where
// their counts already settle it.
#include "burstlex/analyzer_pairs.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace burstlex {

namespace {

// A space that breaks a mark is shorter than this share of the spaces' lower quarter point,
// than this share of the marks' lower quarter point, and than kMaxBreakUs: data spaces are at least
// about as long as the shortest mark.
constexpr double kBreakPerShort = 0.45;
constexpr double kBreakPerMark = 0.5;
static_assert(kBreakPerShort * kSpaceAbove > kMaxBreakUs &&
                  kBreakPerMark * kMarkAbove > kMaxBreakUs,
              "a quarter point at or above these lengths leaves the limit at kMaxBreakUs");

// The most whole µs whose `share` (as the limit takes it) is `us` or less.
int32_t mostWithShareAtMost(double share, int32_t us) {
  auto most = static_cast<int32_t>(us / share);
  while (most > 0 && share * most > us) --most;
  return most;
}

// Whether no space inside a part can lie under the break limit, which is then of no account:
// each of them (`shortest` the shortest) is kMaxBreakUs or longer, or more than a quarter of the
// spaces (or marks) are so short that their quarter point puts the limit at most at the shortest.
BURSTLEX_ALSO_FOR_AVX2
bool mergesNothing(const BurstStream& s, int32_t shortest) {
  if (shortest >= kMaxBreakUs) return true;
  const int32_t* durations = s.durations;
  const int n = codePairs(s);
  // (Both are 0 or more: a negative duration, read as 0, lies at or under them as stored.)
  const int32_t space_at = mostWithShareAtMost(kBreakPerShort, shortest);
  const int32_t mark_at = mostWithShareAtMost(kBreakPerMark, shortest);
  int spaces = 0, marks = 0;
  for (int i = 0; i < n; ++i) {
    marks += durations[2 * i] <= mark_at ? 1 : 0;
    spaces += durations[2 * i + 1] <= space_at ? 1 : 0;
  }
  return spaces > n / 4 || marks > n / 4;
}

// kMinGapUs and its kGapPerMedian-th in whole µs, as stored spaces are compared with them.
constexpr auto kLongStored = static_cast<int32_t>(kMinGapUs);
constexpr auto kShortStored = static_cast<int32_t>(kMinGapUs / kGapPerMedian);
static_assert(kLongStored == kMinGapUs && kGapPerMedian * kShortStored == kMinGapUs, "whole µs");

// The break limit from the quarter points of the spaces and of the marks, each selected only
// where `select` says that it may lie under kMaxBreakUs (the counts of storedSpread can show that
// it does not: no more than a quarter of the values lie under kSpaceAbove or kMarkAbove).
double quarterPointsLimit(const BurstStream& s, bool select_spaces, bool select_marks) {
  const int32_t* durations = s.durations;
  const int n = codePairs(s);
  if (n == 0) return 0;
  // The quarter points selected among the stored values, whole µs: reading them as storedUs
  // does keeps their order. Most codes' values fit a buffer on the stack.
  constexpr int kOnStack = 512;
  int32_t on_stack[kOnStack];
  std::unique_ptr<int32_t[]> taken;
  if (n > kOnStack) taken.reset(new int32_t[static_cast<size_t>(n)]);
  int32_t* const values = taken ? taken.get() : on_stack;
  const auto quarter_point = [&](int space) {
    for (int i = 0; i < n; ++i) values[i] = durations[2 * i + space];
    std::nth_element(values, values + n / 4, values + n);
    return static_cast<double>(std::max(values[n / 4], 0));
  };
  const double spaces = select_spaces ? kBreakPerShort * quarter_point(1) : kMaxBreakUs;
  const double marks = select_marks ? kBreakPerMark * quarter_point(0) : kMaxBreakUs;
  return std::min({spaces, marks, kMaxBreakUs});
}

}  // namespace

double storedUs(const int32_t* durations, int i) {
  const int32_t value = durations[i];
  return static_cast<double>(std::max(value, 0));
}

double selectedBreakLimit(const BurstStream& s) {
  return quarterPointsLimit(s, true, true);
}

BURSTLEX_ALSO_FOR_AVX2
StoredSpread storedSpread(const BurstStream& s) {
  const int32_t* durations = s.durations;
  const int n = codePairs(s);
  // The pairs whose spaces end the once and the repeat part; the spaces before them are inside.
  const int once_end = s.once_pairs - 1;
  const int repeat_end = n - 1;
  const int inner[2][2] = {{0, once_end}, {s.once_pairs, repeat_end}};
  int short_marks = 0, short_spaces = 0;
  int32_t shortest = std::numeric_limits<int32_t>::max();
  int32_t signs = 0;  // the sign bit set where a mark or space is negative
  int32_t longest = 0;
  int gap_short = 0;
  for (const auto& range : inner) {
    for (int i = range[0]; i < range[1]; ++i) {
      const int32_t mark = durations[2 * i];
      const int32_t space = durations[2 * i + 1];
      short_marks += mark < kMarkAbove ? 1 : 0;
      short_spaces += space < kSpaceAbove ? 1 : 0;
      signs |= mark | space;
      shortest = std::min(shortest, space);
      longest = std::max(longest, space);
      gap_short += space <= kShortStored ? 1 : 0;
    }
  }
  const auto count_end = [&](int i) {
    short_marks += durations[2 * i] < kMarkAbove ? 1 : 0;
    short_spaces += durations[2 * i + 1] < kSpaceAbove ? 1 : 0;
  };
  if (s.once_pairs > 0) count_end(once_end);
  if (s.repeat_pairs > 0) count_end(repeat_end);
  StoredSpread spread;
  spread.short_marks = short_marks;
  spread.short_spaces = short_spaces;
  spread.shortest_inner = std::max(shortest, 0);
  spread.longest_inner = longest;
  spread.gap_short_inner = gap_short;
  spread.inner_negative = signs < 0;
  return spread;
}

double breakLimit(const BurstStream& s, const StoredSpread& spread) {
  const int n = codePairs(s);
  if (n > 0 && spread.short_marks <= n / 4 && spread.short_spaces <= n / 4) return kMaxBreakUs;
  if (mergesNothing(s, spread.shortest_inner)) return 0;
  return quarterPointsLimit(s, spread.short_spaces > n / 4, spread.short_marks > n / 4);
}

BURSTLEX_ALSO_FOR_AVX2
void readPairs(const BurstStream& s, double limit, const StoredSpread& spread,
               std::vector<Pair>* pairs, PairNotes* notes) {
  const int32_t* durations = s.durations;
  const int n = codePairs(s);
  // The pairs whose spaces end the once and the repeat part (isPartEnd); -1 where there is none.
  const int once_end = s.once_pairs - 1;
  const int repeat_end = s.repeat_pairs > 0 ? n - 1 : -1;
  pairs->resize(static_cast<size_t>(n));
  Pair* const at = pairs->data();
  *notes = PairNotes{};
  int cuts = 0;  // past kMostCuts, only that there are more is of account
  const auto cut = [&](int i) {
    if (cuts < kMostCuts) notes->cuts.at[cuts] = i;
    ++cuts;
  };
  const int parts = (once_end >= 0 ? 1 : 0) + (repeat_end >= 0 ? 1 : 0);
  if (limit <= spread.shortest_inner) {
    // No space inside a part lies under the limit: the stored pairs as they are, their spaces
    // inside a part those of the spread.
    // (Written whole: field by field, the compiler makes a loop of each. Where no duration
    // inside a part is negative, they are read as stored, both of a pair converted at once.)
    // Where no space inside a part is kMinGapUs or longer, none of them is a cut.
    const bool inner_cuts = spread.longest_inner >= kLongStored;
    const auto copy_pair = [&](int i) {
      at[i] = Pair{static_cast<double>(durations[2 * i]), static_cast<double>(durations[2 * i + 1]),
                   i, 0, false};
    };
    const auto copy_as_stored = [&](int from, int to) {
      if (!inner_cuts) {
        for (int i = from; i < to; ++i) copy_pair(i);
        return;
      }
      // Eight pairs at a time, their spaces tested for a cut together: most eight hold none.
      int i = from;
      for (; i + 8 <= to; i += 8) {
        int32_t longest = 0;
        for (int k = i; k < i + 8; ++k) {
          copy_pair(k);
          longest = std::max(longest, durations[2 * k + 1]);
        }
        if (longest < kLongStored) continue;
        for (int k = i; k < i + 8; ++k) {
          if (durations[2 * k + 1] >= kLongStored) cut(k);
        }
      }
      for (; i < to; ++i) {
        copy_pair(i);
        if (durations[2 * i + 1] >= kLongStored) cut(i);
      }
    };
    const auto copy = [&](int from, int to) {
      if (!spread.inner_negative) {
        copy_as_stored(from, to);
        return;
      }
      for (int i = from; i < to; ++i) {
        at[i] = Pair{storedUs(durations, 2 * i), storedUs(durations, 2 * i + 1), i, 0, false};
        if (durations[2 * i + 1] >= kLongStored) cut(i);
      }
    };
    const auto copy_end = [&](int i) {
      at[i] = Pair{storedUs(durations, 2 * i), storedUs(durations, 2 * i + 1), i, 0, true};
      cut(i);
    };
    copy(0, once_end);
    if (once_end >= 0) copy_end(once_end);
    copy(once_end + 1, repeat_end);
    if (repeat_end >= 0) copy_end(repeat_end);
    notes->as_stored = true;
    notes->inner_spaces = n - parts;
    notes->short_spaces = spread.gap_short_inner;
    notes->cuts.count = std::min(cuts, kMostCuts);
    notes->cuts.all = cuts <= kMostCuts;
    return;
  }
  // Marks merged: each space taken into a mark lay inside its part and under the limit, so
  // among the spread's short spaces; the pairs' spaces are the others.
  static_assert(kMaxBreakUs <= kMinGapUs / kGapPerMedian, "a space under the limit is short");
  size_t read = 0;
  // Each part's stored pairs first..end, the space of `end` ending the part.
  // A stored space lies under the limit where it lies under the limit's whole µs at or over it.
  const auto least = static_cast<int32_t>(std::ceil(limit));
  const auto read_part = [&](int first, int end) {
    for (int i = first; i <= end; ++i) {
      // Most pairs merge nothing: those before the next space under the limit, as they are.
      int run_end = i;
      // (The limit lies above the shortest space, so `least` is 1 or more: a space stored
      // negative, read as 0, lies under it as stored.)
      while (run_end < end && durations[2 * run_end + 1] >= least) ++run_end;
      // (The place in a local, and the count of cuts looked at only for a long space: through
      // `at`, the compiler would load and store them again for every pair.)
      size_t place = read;
      for (; i < run_end; ++i, ++place) {
        const double space = storedUs(durations, 2 * i + 1);
        at[place] = Pair{storedUs(durations, 2 * i), space, i, 0, false};
        if (space >= kMinGapUs && cuts <= kMostCuts) cut(static_cast<int>(place));
      }
      read = place;
      Pair& p = at[read++];
      p = Pair{storedUs(durations, 2 * i), storedUs(durations, 2 * i + 1), i, 0, false};
      // A mark broken in two by the capture: mark, a very short space, mark.
      while (i < end && p.space < limit) {
        ++i;
        p.mark += p.space + storedUs(durations, 2 * i);
        p.space = storedUs(durations, 2 * i + 1);
        ++p.broken;
      }
      p.part_end = i == end;
      if (cuts <= kMostCuts && (p.part_end || p.space >= kMinGapUs)) {
        cut(static_cast<int>(read - 1));
      }
    }
  };
  if (once_end >= 0) read_part(0, once_end);
  if (repeat_end >= 0) read_part(s.once_pairs, repeat_end);
  pairs->resize(read);
  const int merged = n - static_cast<int>(read);
  notes->as_stored = merged == 0;
  notes->inner_spaces = static_cast<int>(read) - parts;
  notes->short_spaces = spread.gap_short_inner - merged;
  notes->cuts.count = std::min(cuts, kMostCuts);
  notes->cuts.all = cuts <= kMostCuts;
}

}  // namespace burstlex
