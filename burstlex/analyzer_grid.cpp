// The pulse position codings' grid of space lengths: four or sixteen lengths on an even step from
// the shortest. The step is swept and the closest fit chosen, then the base and step are fitted
// to every space, so that captures of one code give one grid. Most steps of the sweep lie far
// from any grid the spaces fit: the sum of squared distances of every step is first found in one
// pass over the level changes of the spaces' lengths (a code has few, each standing for the
// spaces of that length), and only the steps it leaves open are judged space by space.
#include "burstlex/analyzer_grid.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace burstlex {

namespace {

constexpr size_t kGridSample = 128;   // spaces a sweep of grid steps judges
constexpr double kBestMisfit = 0.2;   // durations are whole carrier periods: up to 33 µs off
constexpr double kWorstOff = 0.45;    // no space further from its level, in steps
constexpr double kSlack = 1e-9;       // what the bound leaves to rounding, per space
constexpr double kStepRatio = 1.004;  // each step of the sweep this much above the last

// The level of the grid nearest to n steps above the base, for -0.5 < n < 15.5 (as lround).
long nearestLevel(double n) {
  return static_cast<long>(n + 0.5);
}

// The levels up to the highest of those seen.
int levelsUpTo(uint32_t seen) {
  int levels = 0;
  for (; seen != 0; seen >>= 1) ++levels;
  return levels;
}

// The sums of the least squares fit of a straight line to the spaces at their levels k: of 1,
// k, the spaces, k squared and k times the spaces, in the spaces' order.
struct LineSums {
  double n = 0, sk = 0, sy = 0, skk = 0, sky = 0;
};

void addToLine(double k, double us, LineSums* s) {
  s->n += 1;
  s->sk += k;
  s->sy += us;
  s->skk += k * k;
  s->sky += k * us;
}

// How well the grid base + n * step fits the spaces: the root mean square of their distances
// from it, in steps; the worst distance, and the levels used (those up to the highest seen),
// are returned too. The worst distance is the root of the worst square, which is exact: the
// square root of a double's rounded square is the double's magnitude. With `kLine`, the line's
// sums at the levels are taken on the way into `line`, complete where the misfit is below 1
// (every space lies inside the levels): those of whole numbers (1, k, k squared) from the spaces
// counted at each level, which sum exactly in any order. (The measures are kept in locals, which
// no space can stand for.)
template <bool kLine>
double gridMisfit(const std::vector<double>& spaces, double base, double step, double* worst,
                  int* levels, uint32_t* seen, LineSums* line) {
  double sum = 0, worst_square = 0;
  uint32_t seen_levels = 0;
  double misfit = 1;
  bool inside = true;
  LineSums sums;
  int at_level[16] = {};
  for (double us : spaces) {
    const double n = (us - base) / step;
    if (n <= -0.5 || n >= 15.5) {  // below the shortest length, or beyond sixteen
      inside = false;
      break;
    }
    const long k = nearestLevel(n);
    const double off = n - static_cast<double>(k);
    const double square = off * off;
    sum += square;
    worst_square = worst_square > square ? worst_square : square;
    seen_levels |= 1u << k;
    if constexpr (kLine) {
      ++at_level[k];
      sums.sy += us;
      sums.sky += static_cast<double>(k) * us;
    }
  }
  if (inside) misfit = std::sqrt(sum / static_cast<double>(spaces.size()));
  *worst = std::sqrt(worst_square);
  *levels = levelsUpTo(seen_levels);
  *seen = seen_levels;
  if constexpr (kLine) {
    for (int k = 0; k < 16; ++k) {
      const double count = at_level[k], level = k;
      sums.n += count;
      sums.sk += level * count;
      sums.skk += level * level * count;
    }
    *line = sums;
  }
  return misfit;
}

int bitCount(uint32_t v) {
  int n = 0;
  for (; v != 0; v &= v - 1) ++n;
  return n;
}

// The line's sums of every space at its level of the grid of `step`.
LineSums lineSums(const std::vector<double>& spaces, double base, double step) {
  LineSums sums;
  for (double us : spaces) {
    addToLine(static_cast<double>(nearestLevel((us - base) / step)), us, &sums);
  }
  return sums;
}

// The base and step of the straight line that fits every space at its level of the grid found
// (least squares, from the line's sums of them all): measured from all spaces, not from the
// shortest and a sweep's step, so that captures of one code give one grid.
void fitGrid(const LineSums& s, double base, double step, double* fit_base, double* fit_step) {
  const double det = s.n * s.skk - s.sk * s.sk;
  *fit_base = base;
  *fit_step = step;
  if (det <= 0) return;
  *fit_step = (s.n * s.sky - s.sk * s.sy) / det;
  *fit_base = (s.sy - *fit_step * s.sk) / s.n;
}

// A step of the sweep that its lower bound leaves open: its place in the sweep and that bound.
struct OpenStep {
  double step = 0;
  double bound = 0;
  int index = 0;
};

// What gridMisfit tells of a grid: the misfit, the worst distance, and the levels used.
struct GridFit {
  double misfit = 1;
  double worst = 0;
  int levels = 0;
  uint32_t seen = 0;
};

GridFit gridFit(const std::vector<double>& spaces, double base, double step) {
  GridFit fit;
  fit.misfit = gridMisfit<false>(spaces, base, step, &fit.worst, &fit.levels, &fit.seen, nullptr);
  return fit;
}

// The same, the line's sums of every space taken on the way where they are complete (its misfit
// below 1); false where they are not.
bool gridFitAndLine(const std::vector<double>& spaces, double base, double step, GridFit* fit,
                    LineSums* line) {
  fit->misfit = gridMisfit<true>(spaces, base, step, &fit->worst, &fit->levels, &fit->seen, line);
  return fit->misfit < 1;
}

// Whether the grid of `step` fits the sample: its fit, and whether it fits at all (no space
// as far as kWorstOff from its level, and enough levels seen).
bool sampleFits(const std::vector<double>& sample, double base, double step, GridFit* fit) {
  *fit = gridFit(sample, base, step);
  return fit->worst < kWorstOff && bitCount(fit->seen) >= (fit->levels <= 4 ? 3 : 4);
}

// The step of the sweep whose grid fits the sample closest, below kBestMisfit (the first of
// equal fits), or 0, and its fit: every step judged on every space.
double sweptStep(const std::vector<double>& sample, double base, double first, double last,
                 GridFit* best_fit) {
  double best = kBestMisfit, best_step = 0;
  for (double step = first; step <= last; step *= kStepRatio) {
    GridFit fit;
    if (sampleFits(sample, base, step, &fit) && fit.misfit < best) {
      best = fit.misfit;
      best_step = step;
      *best_fit = fit;
    }
  }
  return best_step;
}

// log(k - 0.5) / log(kStepRatio), for the levels k = 1 to 15: where, in steps of the sweep, a
// space's level falls below k.
struct HalfLevelSteps {
  double at[16] = {};
  HalfLevelSteps() {
    for (int k = 1; k < 16; ++k) at[k] = std::log(k - 0.5) / std::log(kStepRatio);
  }
};

// What the running sums of a sweep change by at a step: twice the sum of the levels times the
// spaces (kept doubled, which is exact, as the sum is used only so), and the sum of the levels
// squared.
struct SumChange {
  double twice_level_sum = 0;
  double level_square = 0;
};

// The sample's lengths, each once with the number of spaces of that length: durations are whole
// µs, so that a code's few lengths stand for many spaces, and the sums of the sweep, bounds with
// kSlack to spare, are taken a length at a time.
struct SampleLength {
  double us = 0;
  double count = 0;
};

// The lengths of the sample, shortest first, into `lengths` (room for every space of it). A
// code's few lengths are found by looking each space up in a small table (open addressing on
// the duration's bits), then sorted; where there are more than kFewLengths, the sample itself
// is sorted.
size_t sampleLengths(const std::vector<double>& sample, double* sorted, SampleLength* lengths) {
  constexpr size_t kFewLengths = 32;
  constexpr unsigned kSlots = 64;  // twice kFewLengths: a search always ends at an empty slot
  int8_t length_at[kSlots];        // the slot's length in `lengths`, or -1
  std::memset(length_at, -1, sizeof length_at);
  size_t n = 0;
  bool few = true;
  for (double us : sample) {
    uint64_t bits = 0;
    std::memcpy(&bits, &us, sizeof bits);
    unsigned slot = static_cast<unsigned>((bits * 0x9E3779B97F4A7C15u) >> 58);
    while (length_at[slot] >= 0 && lengths[length_at[slot]].us != us) slot = (slot + 1) % kSlots;
    if (length_at[slot] < 0) {
      if (n == kFewLengths) {
        few = false;
        break;
      }
      length_at[slot] = static_cast<int8_t>(n);
      lengths[n++] = SampleLength{us, 0};
    }
    lengths[length_at[slot]].count += 1;
  }
  if (few) {
    std::sort(lengths, lengths + n,
              [](const SampleLength& a, const SampleLength& b) { return a.us < b.us; });
    return n;
  }
  std::copy(sample.begin(), sample.end(), sorted);
  std::sort(sorted, sorted + sample.size());
  n = 0;
  for (size_t i = 0; i < sample.size(); ++i) {
    if (n == 0 || sorted[i] != lengths[n - 1].us) lengths[n++] = SampleLength{sorted[i], 0};
    lengths[n - 1].count += 1;
  }
  return n;
}

// The scratch of a sweep, kept from code to code so that a sweep neither allocates nor clears
// what it uses: every change is read back to zero as the sweep passes it.
struct SweepScratch {
  std::vector<SumChange> changes;  // all zero between sweeps
  std::vector<OpenStep> open;      // room for a step each; the first `open_count` found
  size_t open_count = 0;
  std::vector<double> sorted;         // the sample sorted
  std::vector<SampleLength> lengths;  // its lengths
};

SweepScratch& sweepScratch() {
  thread_local SweepScratch scratch;
  return scratch;
}

// Where the first step lies at which no space of the sample is below the shortest level or
// beyond sixteen (within kSlack): the steps before it fit no grid. From there on every step is
// inside, as the step only grows.
size_t firstInside(double first, double last, size_t most, double shortest, double longest) {
  size_t i = 0;
  for (double step = first; step <= last && i < most; step *= kStepRatio, ++i) {
    const double per_step = 1 / step;
    if (shortest * per_step > -0.5 - kSlack && longest * per_step < 15.5 + kSlack) break;
  }
  return i;
}

// The steps of the sweep from `inside` on whose sums are at most `open_limit`, each with its sum
// less `slack`, into `open`; every change passed read back to zero. Returns the steps passed.
// The step's reciprocal is carried from step to step by a product, as the step is: off by some
// 1e-13 of itself after the sweep's few hundred steps, which moves a sum by far less than the
// slack it keeps. (This and addLevelChanges are kept out of line, where their loops keep the
// sums in registers.)
[[gnu::noinline]] size_t openSteps(SumChange* changes, double first, double last, size_t most,
                                   size_t sure, size_t inside, double squares, double open_limit,
                                   double slack, OpenStep* open, size_t* open_count) {
  constexpr double kPerStepRatio = 1 / kStepRatio;
  double twice_level_sum = 0, level_square = 0;
  size_t count = 0;
  size_t i = 0;
  double step = first;
  for (; i < inside; step *= kStepRatio, ++i) {
    twice_level_sum += changes[i].twice_level_sum;
    level_square += changes[i].level_square;
    changes[i] = SumChange{};
  }
  double per_step = 1 / step;
  const auto take = [&](SumChange* c) {
    twice_level_sum += c->twice_level_sum;
    level_square += c->level_square;
    *c = SumChange{};
    const double sum = (squares * per_step - twice_level_sum) * per_step + level_square;
    if (sum <= open_limit)
      open[count++] = OpenStep{step, std::max(0.0, sum - slack), static_cast<int>(c - changes)};
  };
  // The first `sure` steps lie below `last`: only those after them are compared with it. (The
  // steps are counted by their changes' place alone.)
  SumChange* c = changes + i;
  for (SumChange* const sure_end = changes + std::max(i, sure); c != sure_end;
       step *= kStepRatio, per_step *= kPerStepRatio, ++c) {
    take(c);
  }
  for (SumChange* const end = changes + most; step <= last && c < end;
       step *= kStepRatio, per_step *= kPerStepRatio, ++c) {
    take(c);
  }
  *open_count = count;
  return static_cast<size_t>(c - changes);
}

// The changes of the sums at the steps where each length's level falls, into `changes` (the
// sweep's first step holding every length's first level), each length counted as many times as
// it is seen; returns the sum of the squared distances from the base.
[[gnu::noinline]] double addLevelChanges(const SampleLength* lengths, size_t count, double base,
                                         double first, size_t most, SumChange* changes) {
  static const HalfLevelSteps half_levels;
  const double log_first = std::log(first), log_ratio = std::log(kStepRatio);
  const double last_change = static_cast<double>(most - 1);
  double squares = 0;
  for (size_t j = 0; j < count; ++j) {
    const double d = lengths[j].us - base, w = lengths[j].count;
    squares += w * d * d;
    long k = std::min(nearestLevel(d / first), 15L);
    if (k <= 0) continue;
    changes[0].twice_level_sum += 2 * (w * static_cast<double>(k) * d);
    changes[0].level_square += w * static_cast<double>(k * k);
    // In steps of the sweep from the first, where the space is one unit long.
    const double from = (std::log(d) - log_first) / log_ratio;
    const double twice_wd = 2 * (w * d);
    long i = 0;  // (signed: whole numbers below `most` convert to and from doubles directly)
    for (; k > 0; --k) {
      // The first step at which the space's level is below k: the step `at` rounded up.
      const double at = from - half_levels.at[k];
      if (at > last_change) break;
      if (at > static_cast<double>(i)) {
        const long whole = static_cast<long>(at);
        i = static_cast<double>(whole) < at ? whole + 1 : whole;
      }
      changes[i].twice_level_sum -= twice_wd;
      changes[i].level_square -= w * static_cast<double>(2 * k - 1);
    }
  }
  return squares;
}

// The steps of the sweep (first, first * kStepRatio, ... up to `last`, made as sweptStep makes
// them) whose grids the sample may fit with a sum of squared distances of at most `sum_limit`,
// each with that sum less kSlack a space (the running sums round otherwise than gridMisfit
// does), into the scratch's open steps, found in one pass: as the step grows each space's level
// falls one at a time, at a step found from its logarithm, so that the sums of the levels and
// of the levels times the distances are kept as changes at those steps, and a step's sum costs
// the same however many spaces there are. A level change found a step off lies where the space
// is half a step from two levels alike, within kSlack. `most` is at least the number of steps,
// and the first `sure` of them lie below `last`.
void sweptSteps(const std::vector<double>& sample, double base, double first, double last,
                size_t most, size_t sure, double sum_limit, SweepScratch* scratch) {
  scratch->open_count = 0;
  if (first > last) return;
  // Grown before any change is written, so that nothing below allocates or leaves one behind.
  if (scratch->changes.size() < most) scratch->changes.resize(most);
  if (scratch->open.size() < most) scratch->open.resize(most);
  if (scratch->sorted.size() < sample.size()) {
    scratch->sorted.resize(sample.size());
    scratch->lengths.resize(sample.size());
  }
  const size_t lengths = sampleLengths(sample, scratch->sorted.data(), scratch->lengths.data());
  SumChange* changes = scratch->changes.data();
  const double squares =
      addLevelChanges(scratch->lengths.data(), lengths, base, first, most, changes);
  const double slack = kSlack * static_cast<double>(sample.size());
  // The sample's shortest and longest spaces, its first and last lengths.
  const double shortest = scratch->lengths[0].us - base;
  const double longest = scratch->lengths[lengths - 1].us - base;
  const size_t inside = firstInside(first, last, most, shortest, longest);
  const size_t i = openSteps(changes, first, last, most, std::min(sure, most), inside, squares,
                             sum_limit + slack, slack, scratch->open.data(), &scratch->open_count);
  for (size_t rest = i; rest < most; ++rest) changes[rest] = SumChange{};
}

// The same step, found from the sweep's sums: the steps they leave open are judged on every
// space in the order of their sums until no sum is below the best misfit found (equal misfits:
// the earlier step wins, as in the sweep).
double boundedStep(const std::vector<double>& sample, double base, double first, double last,
                   GridFit* best_fit) {
  const double count = static_cast<double>(sample.size());
  const double limit = (kBestMisfit * kBestMisfit + kSlack) * count;
  // More than the steps from first to last, whose products round a little each: `most`. The
  // first `sure` of them, a step short of the logarithm's count, lie below `last` beyond doubt
  // (the products and the logarithm stray from it by some 1e-13 of a step).
  const size_t sure =
      static_cast<size_t>(std::max(0.0, std::log(last / first) / std::log(kStepRatio)));
  const size_t most = sure + 3;
  SweepScratch& scratch = sweepScratch();
  sweptSteps(sample, base, first, last, most, sure, limit, &scratch);
  // The open steps taken in the order of their sums (of equal sums, the earlier step first):
  // each time the least left, those whose sums the best misfit so far rules out dropped.
  OpenStep* open = scratch.open.data();
  size_t left = scratch.open_count;
  double best = kBestMisfit, best_step = 0;
  int best_index = 0;
  while (left > 0) {
    size_t least = 0;
    for (size_t j = 1; j < left; ++j) {
      const OpenStep& a = open[j];
      const OpenStep& b = open[least];
      if (a.bound < b.bound || (a.bound == b.bound && a.index < b.index)) least = j;
    }
    const OpenStep o = open[least];
    open[least] = open[--left];
    const double ruled_out = (best * best + kSlack) * count;
    if (o.bound > ruled_out) break;
    GridFit fit;
    if (!sampleFits(sample, base, o.step, &fit)) continue;
    const double misfit = fit.misfit;
    if (misfit < best || (misfit == best && best_step != 0 && o.index < best_index)) {
      best = misfit;
      best_step = o.step;
      best_index = o.index;
      *best_fit = fit;
      const double now_ruled_out = (best * best + kSlack) * count;
      size_t kept = 0;
      for (size_t j = 0; j < left; ++j) {
        if (open[j].bound <= now_ruled_out) open[kept++] = open[j];
      }
      left = kept;
    }
  }
  return best_step;
}

// The greatest common divisor of the levels seen above the shortest (1 where none is).
int levelStride(uint32_t seen) {
  int g = 0;
  for (int k = 1; k < 16; ++k) {
    if ((seen >> k) & 1u) {
      int a = g, b = k;
      while (b != 0) {
        const int t = a % b;
        a = b;
        b = t;
      }
      g = a;
    }
  }
  return g == 0 ? 1 : g;
}

}  // namespace

bool spaceGrid(const std::vector<double>& spaces, BitCoding* coding, double* grid_base,
               double* grid_step, GridSearch search) {
  if (spaces.size() < 3) return false;
  const auto [low, high] = std::minmax_element(spaces.begin(), spaces.end());
  double base = 0;
  int at_base = 0;
  for (double us : spaces) {
    if (us < *low + 70) {
      base += us;
      ++at_base;
    }
  }
  base /= at_base;
  const double range = *high - base;
  // The sweep judges at most kGridSample spaces, the shortest and longest among them, so that
  // its cost does not grow with the code; the step found is then judged on all of them (where
  // the sample is every space, the sweep has judged it so).
  std::vector<double> sample;
  const size_t stride = (spaces.size() + kGridSample - 1) / kGridSample;
  if (stride > 1) {
    sample.reserve(spaces.size() / stride + 3);
    for (size_t i = 0; i < spaces.size(); i += stride) sample.push_back(spaces[i]);
    sample.insert(sample.end(), {*low, *high});
  }
  const std::vector<double>& swept = stride > 1 ? sample : spaces;
  const double first = std::max(80.0, range / 15.4), last = range / 1.8;
  GridFit fit;
  double best_step = search == GridSearch::kBounded ? boundedStep(swept, base, first, last, &fit)
                                                    : sweptStep(swept, base, first, last, &fit);
  if (best_step == 0) return false;
  // The line's sums, where a judgement on every space takes them on the way.
  LineSums line;
  bool line_taken = stride > 1 && gridFitAndLine(spaces, base, best_step, &fit, &line);
  if (fit.misfit >= kBestMisfit || fit.worst >= kWorstOff) return false;
  // Durations that fit a grid exactly fit one of half (a third of) its step as well: where only
  // every second (third) length of the finer grid is seen and the coarser one has four lengths,
  // the code has four.
  const int every = levelStride(fit.seen);
  if (every > 1 && (fit.levels - 1) / every + 1 <= 4) {
    best_step *= every;
    line_taken = gridFitAndLine(spaces, base, best_step, &fit, &line);
  }
  *coding = fit.levels <= 4 ? BitCoding::kPosition4 : BitCoding::kPosition16;
  fitGrid(line_taken ? line : lineSums(spaces, base, best_step), base, best_step, grid_base,
          grid_step);
  return true;
}

}  // namespace burstlex
