// The third stage of a generic reading: the data's mark and space lengths clustered, and the bit
// coding told from them (pulse distance, pulse width, bi-phase, or pulse position on a grid of
// space lengths, analyzer_grid.cpp). Strays of damage are dropped here so that the frames they
// stand in fail and their copies vote.
#include "burstlex/analyzer_coding.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <utility>
#include <vector>

#include "burstlex/analyzer_grid.h"
#include "burstlex/in_fours.h"

namespace burstlex {

namespace {

constexpr double kBreakPerGridMark = 0.6;  // a few spaces this much shorter than the mark broke it
constexpr double kShortestUs = 50;         // shorter data durations are a capture's glitches
constexpr double kRunOff = 0.2;            // a run lies within this part of a bit of its length
constexpr double kShortRunOff = 0.07;      // ... and of fewer runs than kMinSymbols marks, this
constexpr double kMostRunSkew = 0.3;       // marks longer, spaces shorter by this part of a bit

// The shortest and longest of some durations, found once for many questions.
struct Range {
  double low = 0;
  double high = 0;
};

Range rangeOf(const std::vector<double>& values) {
  const auto [low, high] = std::minmax_element(values.begin(), values.end());
  return Range{*low, *high};
}

bool within(double us, const Range& range, bool above_only) {
  return (above_only || us >= range.low * 0.8 - 60) && us <= range.high * 1.25 + 60;
}

// Whether the frame's last mark, or the space before it, is more than half again as long as
// any other of the frame's data (the longest of its inner marks and spaces given): a long
// closing mark, or a trailer's space.
struct EndsApart {
  bool space = false;
  bool mark = false;
};

EndsApart endsApart(const std::vector<Pair>& pairs, const Span& f, double longest_mark,
                    double longest_space) {
  if (f.size() < 5) return EndsApart{};
  const Pair& before = pairs[static_cast<size_t>(f.last - 1)];
  longest_mark = std::max(longest_mark, before.mark);
  return EndsApart{before.space > 1.5 * longest_space,
                   pairs[static_cast<size_t>(f.last)].mark > 1.5 * longest_mark};
}

// The marks and spaces of the data: those inside frames of some length but the space that ends
// the frame, and the first pair of a frame where it lies among them (else it is a lead-in, or
// what a cut left of one); its space may be the shortest of all. With `ends_apart`, a frame's
// long closing mark, and a trailer's space and mark (endsApart), are left out too. Gathered in
// place in one pass and measured as they are gathered, for clusterMeasuredDurations.
struct Gathered {
  std::vector<double> marks, spaces;
  DurationMeasures mark_measures, space_measures;
};

// The data gathered, kept from code to code so that gathering does not allocate once the
// vectors have grown to a code's length (runsOf and codingOf use it in turn, never together).
Gathered& gatheredScratch() {
  thread_local Gathered gathered;
  return gathered;
}

// A mark's value and a space's, side by side: what is done to both is done to each as on its own,
// two at once where the machine can.
typedef double MarkAndSpace __attribute__((vector_size(16)));

void clusterData(const std::vector<Pair>& pairs, const std::vector<Span>& frames, bool ends_apart,
                 Gathered* g) {
  size_t most = 0;  // every pair of the frames
  for (const Span& f : frames) most += static_cast<size_t>(f.size());
  g->marks.resize(most);
  g->spaces.resize(most);
  double* mark_at = g->marks.data();
  double* space_at = g->spaces.data();
  // The measures of the frames' inner data first: the first pairs are taken in by their range.
  // The inner data's longest mark and space, which endsApart needs, are measured on the way.
  DurationMeasures marks, spaces;
  for (const Span& f : frames) {
    if (f.size() < 4) continue;
    // The mark's measures and the space's side by side, each taken as on its own.
    MarkAndSpace low = {marks.low, spaces.low}, sum = {marks.sum, spaces.sum};
    MarkAndSpace longest = {0, 0};
    const auto take = [&](const Pair& p) {
      const MarkAndSpace us = {p.mark, p.space};  // read before the copies are written
      *mark_at++ = us[0];
      *space_at++ = us[1];
      low = low < us ? low : us;
      longest = longest > us ? longest : us;
      sum += us;
    };
    takeInFours(pairs.data() + f.first + 1, pairs.data() + (f.last - 1), take);
    const double longest_mark = longest[0], longest_space = longest[1];
    marks.low = low[0];
    marks.sum = sum[0];
    spaces.low = low[1];
    spaces.sum = sum[1];
    if (f.first + 1 < f.last - 1) {
      marks.high = marks.high > longest_mark ? marks.high : longest_mark;
      spaces.high = spaces.high > longest_space ? spaces.high : longest_space;
    }
    const EndsApart apart =
        ends_apart ? endsApart(pairs, f, longest_mark, longest_space) : EndsApart{};
    const bool skip_space = apart.space;
    const bool skip_mark = skip_space || apart.mark;
    const Pair& before = pairs[static_cast<size_t>(f.last - 1)];
    *mark_at++ = before.mark;
    measureDuration(before.mark, &marks);
    if (!skip_space) {
      *space_at++ = before.space;
      measureDuration(before.space, &spaces);
    }
    if (!skip_mark) {
      const double last = pairs[static_cast<size_t>(f.last)].mark;
      *mark_at++ = last;
      measureDuration(last, &marks);
    }
  }
  const auto close = [&] {
    g->marks.resize(static_cast<size_t>(mark_at - g->marks.data()));
    g->spaces.resize(static_cast<size_t>(space_at - g->spaces.data()));
    g->mark_measures = marks;
    g->space_measures = spaces;
  };
  if (mark_at == g->marks.data() || space_at == g->spaces.data()) return close();
  const Range inner_marks{marks.low, marks.high}, inner_spaces{spaces.low, spaces.high};
  for (const Span& f : frames) {
    const Pair& head = pairs[static_cast<size_t>(f.first)];
    if (f.size() < 4 || !within(head.mark, inner_marks, false) ||
        !within(head.space, inner_spaces, true)) {
      continue;
    }
    *mark_at++ = head.mark;
    *space_at++ = head.space;
    measureDuration(head.mark, &marks);
    measureDuration(head.space, &spaces);
  }
  close();
}

// The mean of the durations within a quarter above the shortest, `low`.
double meanNear(const std::vector<double>& values, double low) {
  double sum = 0;
  int count = 0;
  for (double v : values) {
    if (v > low * 1.25) continue;
    sum += v;
    ++count;
  }
  return sum / count;
}

bool nearRatio(const Cluster& low, const Cluster& high, double from, double to) {
  const double r = high.mean / low.mean;
  return r >= from && r <= to;
}

// Pairs of a short and a long length in both marks and spaces (two of each): bi-phase where a
// short mark sits with a short space (or a long with a long), pulse width where they always
// alternate. (The lengths are copied, so that the loop over every pair holds them throughout.)
bool biphaseSeen(const std::vector<Pair>& pairs, const std::vector<Span>& frames,
                 const DataShape& shape) {
  const Cluster marks[2] = {shape.marks[0], shape.marks[1]};
  const Cluster spaces[2] = {shape.spaces[0], shape.spaces[1]};
  // Where no duration fits both of the two marks' lengths, nor both of the spaces' (the shorter
  // one's range ends below the longer one's), a duration is of the shorter length where that
  // takes it in, as the nearest-mean rule then always tells it, else of the longer where that
  // does: a short mark needs a short space, a long one a space the longer length alone takes in.
  // A mark above the shorter length's range is of no other; the short space's range is tried
  // from its top, which the long spaces of pulse width fail at once.
  if (marks[0].fit_high < marks[1].fit_low && spaces[0].fit_high < spaces[1].fit_low) {
    const auto short_space = [&spaces](double us) {
      return !(us > spaces[0].fit_high || us < spaces[0].fit_low);
    };
    for (const Span& f : frames) {
      for (int i = f.first + 1; i < f.last; ++i) {
        const Pair& p = pairs[static_cast<size_t>(i)];
        if (!(p.mark > marks[0].fit_high)) {
          if (!(p.mark < marks[0].fit_low) && short_space(p.space)) return true;
        } else if (takesIn(marks[1], p.mark) && takesIn(spaces[1], p.space) &&
                   !short_space(p.space)) {
          return true;
        }
      }
    }
    return false;
  }
  for (const Span& f : frames) {
    for (int i = f.first + 1; i < f.last; ++i) {
      const Pair& p = pairs[static_cast<size_t>(i)];
      const int m = fittingCluster(marks, 2, p.mark);
      if (m >= 0 && fittingCluster(spaces, 2, p.space) == m) return true;
    }
  }
  return false;
}

bool wide(const Cluster& c) {
  return c.high > 1.22 * c.low + 40;
}

// Lengths seen once among at least 16 durations are strays of damage. Where there are more
// lengths than `most`, and so no more than one duration in sixteen is a stray, they are dropped
// so that the frames they stand in fail and the copies without them vote; false where more are.
bool dropStrays(std::vector<Cluster>* clusters, size_t most) {
  if (clusters->size() <= most) return true;
  int total = 0, strays = 0;
  for (const Cluster& c : *clusters) {
    total += c.count;
    strays += c.count == 1 ? 1 : 0;
  }
  if (total < 16 || strays > std::max(1, total / 16)) return false;
  clusters->erase(std::remove_if(clusters->begin(), clusters->end(),
                                 [](const Cluster& c) { return c.count == 1; }),
                  clusters->end());
  return clusters->size() <= most;
}

// Two tight space lengths and strays besides: pulse distance with damage, not a grid. (The
// lengths dropStrays would keep, found without a copy.)
bool twoTightBesideStrays(const std::vector<Cluster>& spaces) {
  if (spaces.size() < 2) return false;
  if (spaces.size() == 2) return !wide(spaces[0]) && !wide(spaces[1]);
  int total = 0, strays = 0;
  for (const Cluster& c : spaces) {
    total += c.count;
    strays += c.count == 1 ? 1 : 0;
  }
  if (total < 16 || strays > std::max(1, total / 16)) return false;
  const Cluster* kept[2] = {};
  size_t n = 0;
  for (const Cluster& c : spaces) {
    if (c.count == 1) continue;
    if (n == 2) return false;
    kept[n++] = &c;
  }
  return n == 2 && !wide(*kept[0]) && !wide(*kept[1]);
}

// The spaces without the few far shorter than the marks: spaces that broke a mark in two and
// were too long to be merged back, which would otherwise set the shortest length of a grid.
// The frames they stand in then fail, and their copies vote. The spaces themselves where there
// are none such (told at once where the shortest of them, `shortest`, is not one) or too many,
// else `kept`, filled with the rest.
const std::vector<double>& withoutBreaks(const std::vector<double>& spaces, double shortest,
                                         double mark, std::vector<double>* kept) {
  const double least = kBreakPerGridMark * mark;
  if (shortest >= least) return spaces;
  size_t breaks = 0;
  for (double us : spaces) breaks += us >= least ? 0 : 1;
  if (breaks == 0 || breaks > std::max<size_t>(1, spaces.size() / 16)) return spaces;
  kept->reserve(spaces.size() - breaks);
  for (double us : spaces) {
    if (us >= least) kept->push_back(us);
  }
  return *kept;
}

// The bit's length and the skew that fit the durations best (least squares over d = k * unit +
// skew for marks and - skew for spaces, k the bits of each run as the estimate so far gives
// them); false where a run rounds to no run of one to kMostRun bits.
bool fitRuns(const std::vector<double>& marks, const std::vector<double>& spaces,
             DataShape* shape) {
  double kk = 0, ks = 0, n = 0, kd = 0, sd = 0;
  for (int mark = 0; mark < 2; ++mark) {
    const double sign = mark ? 1 : -1;
    for (double us : mark ? marks : spaces) {
      const double x = (us - sign * shape->run_skew) / shape->run_unit;
      const double k = std::round(x);
      if (k < 1 || k > kMostRun) return false;
      kk += k * k;
      ks += sign * k;
      n += 1;
      kd += k * us;
      sd += sign * us;
    }
  }
  const double det = kk * n - ks * ks;
  if (det <= 0) return false;
  shape->run_unit = (kd * n - ks * sd) / det;
  shape->run_skew = (kk * sd - ks * kd) / det;
  return shape->run_unit >= kShortestUs;
}

// Whether, from the estimate in `shape`, the fitted bit's length and skew make every mark and
// space a run, marks and spaces of two lengths or more each, as a level a bit shows them (one
// mark length is pulse distance, one space length pulse width); with `few` marks (fewer than
// kMinSymbols, which then fit tightly), spaces of one length too: a short frame whose zeros all
// came alone, whose marks of three lengths no pulse width coding reads.
bool runsFit(const std::vector<double>& marks, const std::vector<double>& spaces, bool few,
             DataShape* shape) {
  // Twice: the first estimate may count a long run a bit off, the fit after it hardly.
  if (!fitRuns(marks, spaces, shape) || !fitRuns(marks, spaces, shape)) return false;
  if (std::fabs(shape->run_skew) > kMostRunSkew * shape->run_unit) return false;
  for (int mark = 0; mark < 2; ++mark) {
    int seen = 0;  // the run lengths, as bits
    for (double us : mark ? marks : spaces) {
      const int k = runBits(*shape, us, mark == 1);
      if (k == 0) return false;
      seen |= 1 << k;
    }
    if ((seen & (seen - 1)) == 0 && (mark == 1 || !few)) return false;
  }
  return true;
}

// Whether every mark and space lies within kShortRunOff of a whole number of bits.
bool tightRuns(const std::vector<double>& marks, const std::vector<double>& spaces,
               const DataShape& shape) {
  for (int mark = 0; mark < 2; ++mark) {
    const double skew = mark ? -shape.run_skew : shape.run_skew;
    for (double us : mark ? marks : spaces) {
      const double x = (us + skew) / shape.run_unit;
      if (std::fabs(x - std::round(x)) > kShortRunOff) return false;
    }
  }
  return true;
}

}  // namespace

void clearShape(DataShape* shape) {
  std::vector<Cluster> marks = std::move(shape->marks), spaces = std::move(shape->spaces);
  marks.clear();
  spaces.clear();
  *shape = DataShape{};
  shape->marks = std::move(marks);
  shape->spaces = std::move(spaces);
}

int runBits(const DataShape& shape, double us, bool mark) {
  const double x = (us + (mark ? -shape.run_skew : shape.run_skew)) / shape.run_unit;
  const double k = std::round(x);
  if (k < 1 || k > kMostRun || std::fabs(x - k) > kRunOff) return 0;
  return static_cast<int>(k);
}

bool runsOf(const std::vector<Pair>& pairs, const std::vector<Span>& frames, DataShape* shape) {
  Gathered& gathered = gatheredScratch();
  clusterData(pairs, frames, false, &gathered);
  const std::vector<double>& marks = gathered.marks;
  const std::vector<double>& spaces = gathered.spaces;
  // Each run is a bit or more: as many runs as the fewest data symbols.
  if (marks.size() + spaces.size() < static_cast<size_t>(kMinSymbols) || spaces.empty()) {
    return false;
  }
  if (repeatsMoreThan(marks, 2)) return false;  // marks of more than two lengths that repeat
  const Range mark_range = rangeOf(marks), space_range = rangeOf(spaces);
  // One bit's length first from the shortest mark and space, one bit each (their mean, the
  // skew half their difference) or the shorter one bit alone, then fitted to every duration.
  const double shortest_mark = meanNear(marks, mark_range.low);
  const double shortest_space = meanNear(spaces, space_range.low);
  if (shortest_mark < kShortestUs || shortest_space < kShortestUs) return false;
  shape->coding = BitCoding::kRuns;
  // A lone short frame: fewer marks in all than data symbols (its spaces may be of one length).
  // Short frames: fewer marks in each (the tight fit holds for copies of a short frame too, as
  // for noise read as one short frame and dittos).
  const bool lone_short = marks.size() < static_cast<size_t>(kMinSymbols);
  int most_marks = 0;
  for (const Span& f : frames) most_marks = std::max(most_marks, f.size());
  const bool short_frames = most_marks < kMinSymbols;
  const double estimates[2][2] = {
      {(shortest_mark + shortest_space) / 2, (shortest_mark - shortest_space) / 2},
      {std::min(shortest_mark, shortest_space), 0}};
  bool fits = false;
  for (const auto& estimate : estimates) {
    shape->run_unit = estimate[0];
    shape->run_skew = estimate[1];
    if (runsFit(marks, spaces, lone_short, shape)) {
      fits = true;
      break;
    }
  }
  if (!fits) return false;
  // Fewer marks than data symbols, each run is a bit's whole multiple within kShortRunOff: noise
  // of a unit's small multiples fits kRunOff as easily.
  if ((short_frames || lone_short) && !tightRuns(marks, spaces, *shape)) {
    return false;
  }
  // So does every frame's marks: a frame of one mark length is pulse distance, whose damaged
  // copies (a mark lost, marks and spaces changing places) would read as runs.
  for (const Span& f : frames) {
    if (f.size() < 4) continue;
    int frame_marks = 0;
    for (int i = f.first; i <= f.last; ++i) {
      frame_marks |= 1 << runBits(*shape, pairs[static_cast<size_t>(i)].mark, true);
    }
    frame_marks &= ~1;  // a lead-in fits no run
    if ((frame_marks & (frame_marks - 1)) == 0) return false;
  }
  shape->marks = {Cluster{mark_range.low, mark_range.high, 0, static_cast<int>(marks.size())}};
  shape->spaces = {Cluster{space_range.low, space_range.high, 0, static_cast<int>(spaces.size())}};
  return true;
}

bool codingOf(const std::vector<Pair>& pairs, const std::vector<Span>& frames, bool ends_apart,
              DataShape* shape) {
  Gathered& gathered = gatheredScratch();
  clusterData(pairs, frames, ends_apart, &gathered);
  const std::vector<double>& marks = gathered.marks;
  const std::vector<double>& spaces = gathered.spaces;
  if (marks.size() + 2 < kMinSymbols) return false;  // the first pairs of frames are not here
  // The marks first: where they show no coding, the spaces are not clustered (noise, marks of
  // more than two lengths that repeat, is told before the coding, by marksRepeatTooOften, and
  // where it is not, dropStrays fails it); and only a grid, of one mark length, takes the spaces
  // again.
  clusterMeasuredDurations(marks, gathered.mark_measures, kClusterReach, &shape->marks);
  if (!dropStrays(&shape->marks, 2) || shape->marks[0].low < kShortestUs) return false;
  clusterMeasuredDurations(spaces, gathered.space_measures, kClusterReach, &shape->spaces);
  if (shape->spaces[0].low < kShortestUs) return false;
  // Two tight space lengths are pulse distance; wider ones may be lengths of a grid merged.
  const bool two_tight = twoTightBesideStrays(shape->spaces);
  std::vector<double> kept;
  if (shape->marks.size() == 1 && !two_tight &&
      spaceGrid(withoutBreaks(spaces, shape->spaces[0].low, shape->marks[0].mean, &kept),
                &shape->coding, &shape->grid_base, &shape->grid_step)) {
    return true;
  }
  if (!dropStrays(&shape->spaces, 2)) return false;
  const size_t nm = shape->marks.size(), ns = shape->spaces.size();
  if (nm == 1 && ns == 2) {
    shape->coding = BitCoding::kPulseDistance;
    return nearRatio(shape->spaces[0], shape->spaces[1], 1.4, 20);
  }
  if (nm == 2 && ns == 1) {
    shape->coding = BitCoding::kPulseWidth;
    return nearRatio(shape->marks[0], shape->marks[1], 1.5, 5);
  }
  if (nm == 2 && ns == 2) {
    if (biphaseSeen(pairs, frames, *shape)) {
      shape->coding = BitCoding::kBiphase;
      return nearRatio(shape->marks[0], shape->marks[1], 1.5, 2.9) &&
             nearRatio(shape->spaces[0], shape->spaces[1], 1.5, 2.9);
    }
    shape->coding = BitCoding::kPulseWidth;
    return nearRatio(shape->marks[0], shape->marks[1], 1.5, 5);
  }
  return false;
}

}  // namespace burstlex
