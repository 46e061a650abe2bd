// The first stage of a generic reading: the stored durations as pairs of a mark and a space,
// with marks that the capture broke in two by a very short space merged back. The limit of such
// a space comes from the code's own short durations, and is found without selecting them where
// their counts already settle it.
#include "burstlex/analyzer_pairs.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "burstlex/analyzer_stats.h"

namespace burstlex {

namespace {

// A space that breaks a mark is shorter than this share of the spaces' lower quarter point,
// than this share of the marks' lower quarter point, and than kMaxBreakUs: data spaces are at least
// about as long as the shortest mark.
constexpr double kBreakPerShort = 0.45;
constexpr double kBreakPerMark = 0.5;
constexpr double kMaxBreakUs = 400;

// The most whole µs whose `share` (as the limit takes it) is `us` or less.
int32_t mostWithShareAtMost(double share, int32_t us) {
  auto most = static_cast<int32_t>(us / share);
  while (most > 0 && share * most > us) --most;
  return most;
}

// Whether no space inside a part can lie under the break limit, which is then of no account:
// each of them is kMaxBreakUs or longer, or more than a quarter of the spaces (or marks) are so
// short that their quarter point puts the limit at most at the shortest.
bool mergesNothing(const BurstStream& s) {
  const int32_t* durations = s.durations;
  const int n = codePairs(s);
  const int once_end = s.once_pairs - 1;
  const int ranges[2][2] = {{0, once_end}, {once_end + 1, n - 1}};
  int32_t shortest = std::numeric_limits<int32_t>::max();
  for (const auto& range : ranges) {
    for (int i = range[0]; i < range[1]; ++i) {
      shortest = std::min(shortest, std::max(durations[2 * i + 1], 0));
    }
  }
  if (shortest >= kMaxBreakUs) return true;
  const int32_t space_at = mostWithShareAtMost(kBreakPerShort, shortest);
  const int32_t mark_at = mostWithShareAtMost(kBreakPerMark, shortest);
  int spaces = 0, marks = 0;
  for (int i = 0; i < n; ++i) {
    marks += std::max(durations[2 * i], 0) <= mark_at ? 1 : 0;
    spaces += std::max(durations[2 * i + 1], 0) <= space_at ? 1 : 0;
  }
  return spaces > n / 4 || marks > n / 4;
}

}  // namespace

double storedUs(const int32_t* durations, int i) {
  const int32_t value = durations[i];
  return static_cast<double>(std::max(value, 0));
}

double selectedBreakLimit(const BurstStream& s) {
  const int32_t* durations = s.durations;
  const int n = codePairs(s);
  std::vector<double> marks, spaces;
  marks.reserve(static_cast<size_t>(n));
  spaces.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    marks.push_back(storedUs(durations, 2 * i));
    spaces.push_back(storedUs(durations, 2 * i + 1));
  }
  return std::min({kBreakPerShort * quarterPoint(std::move(spaces)),
                   kBreakPerMark * quarterPoint(std::move(marks)), kMaxBreakUs});
}

double breakLimit(const BurstStream& s) {
  const int32_t* durations = s.durations;
  const int n = codePairs(s);
  // Whole µs, as stored: a negative one (read as 0) is below them too.
  constexpr int32_t kSpaceAbove = 900, kMarkAbove = 810;
  static_assert(
      kBreakPerShort * kSpaceAbove > kMaxBreakUs && kBreakPerMark * kMarkAbove > kMaxBreakUs,
      "a quarter point at or above these lengths leaves the limit at kMaxBreakUs");
  int short_marks = 0, short_spaces = 0;
  for (int i = 0; i < n; ++i) {
    short_marks += durations[2 * i] < kMarkAbove ? 1 : 0;
    short_spaces += durations[2 * i + 1] < kSpaceAbove ? 1 : 0;
  }
  if (n > 0 && short_marks <= n / 4 && short_spaces <= n / 4) return kMaxBreakUs;
  if (mergesNothing(s)) return 0;
  return selectedBreakLimit(s);
}

std::vector<Pair> readPairs(const BurstStream& s, double limit) {
  const int32_t* durations = s.durations;
  const int n = codePairs(s);
  // The pairs whose spaces end the once and the repeat part (isPartEnd); -1 where there is none.
  const int once_end = s.once_pairs - 1;
  const int repeat_end = s.repeat_pairs > 0 ? n - 1 : -1;
  std::vector<Pair> pairs(static_cast<size_t>(n));
  size_t read = 0;
  for (int i = 0; i < n; ++i) {
    Pair& p = pairs[read++];
    p.pair = i;
    p.mark = storedUs(durations, 2 * i);
    p.space = storedUs(durations, 2 * i + 1);
    p.part_end = i == once_end || i == repeat_end;
    // A mark broken in two by the capture: mark, a very short space, mark.
    while (!p.part_end && p.space < limit && i + 1 < n) {
      ++i;
      p.mark += p.space + storedUs(durations, 2 * i);
      p.space = storedUs(durations, 2 * i + 1);
      p.part_end = i == once_end || i == repeat_end;
      ++p.broken;
    }
  }
  pairs.resize(read);
  return pairs;
}

}  // namespace burstlex
