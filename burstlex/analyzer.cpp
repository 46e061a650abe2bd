// The analyzer: splits a code into frames at its gaps, finds the mark and space lengths of the
// data, tells the coding from them, reads every frame's bits and lets the copies vote.
#include "burstlex/analyzer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "burstlex/analyzer_clusters.h"
#include "burstlex/analyzer_irp.h"

namespace burstlex {

namespace {

constexpr int kMinSymbols = 8;       // fewer data symbols hold no code
constexpr double kMinGapUs = 5000;   // a gap is at least this long ...
constexpr double kGapPerMedian = 5;  // ... and this many times the median space
// A space that breaks a mark is shorter than this share of the spaces' lower quarter point,
// than this share of the marks' lower quarter point, and than kMaxBreakUs: data spaces are at least
// about as long as the shortest mark.
constexpr double kBreakPerShort = 0.45;
constexpr double kBreakPerMark = 0.5;
constexpr double kMaxBreakUs = 400;
constexpr double kBreakPerGridMark = 0.6;  // a few spaces this much shorter than the mark broke it
constexpr size_t kGridSample = 128;        // spaces a sweep of grid steps judges
constexpr size_t kMaxReadings = 64;        // as many as the decoder reports of one code
constexpr double kShortestUs = 50;         // shorter data durations are a capture's glitches
constexpr double kMaxLeadInSpaceUs = 12000;  // the longest lead-in space

// One mark and the space after it, after repair.
struct Pair {
  double mark = 0;
  double space = 0;
  int pair = 0;  // index of the stored pair where the mark begins
  bool part_end = false;
  int broken = 0;  // marks merged back from pieces
};

// Pairs first..last of `pairs`; the space of the last one ends the frame.
struct Span {
  int first = 0;
  int last = 0;
  int size() const { return last - first + 1; }
};

// The lengths of the data and the coding they show.
struct DataShape {
  BitCoding coding = BitCoding::kPulseDistance;
  std::vector<Cluster> marks;
  std::vector<Cluster> spaces;
  double grid_base = 0;  // sixteen space lengths: base + n * step
  double grid_step = 0;
};

// One frame read.
struct FrameRead {
  Span span;
  bool ok = false;
  bool lead_in = false;
  bool cut = false;       // a frame start that the capture lost
  bool tail_cut = false;  // the code ends inside the frame: its last space is a data space
  std::vector<uint8_t> bits;
  std::vector<int> symbol_kinds;  // PW: mark index of each bit, for the space after it
  int symbols = 0;                // data symbols read: bits, or pairs of bits, or fours
  int data_last = 0;              // the pair of the last data mark (or closing mark)
  bool trailer = false;           // the frame ends in a space and a mark after the data
  bool long_closing = false;      // the closing mark is longer than the data marks
  bool holdsCode() const { return ok && symbols >= kMinSymbols; }
};

double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::nth_element(values.begin(), values.begin() + static_cast<long>(values.size() / 2),
                   values.end());
  return values[values.size() / 2];
}

// The duration a quarter of the values lie below: a data space however few breaks there are.
double quarterPoint(std::vector<double> values) {
  if (values.empty()) return 0;
  std::nth_element(values.begin(), values.begin() + static_cast<long>(values.size() / 4),
                   values.end());
  return values[values.size() / 4];
}

// What the copies of a frame show of one duration, measured once each: the mean of the copies
// within 10% of their median, so that the learner's jitter averages out before the text rounds
// it, and a copy stretched or cut by the capture does not move it.
double copiesMean(const std::vector<double>& values) {
  const double mid = median(values);
  double sum = 0;
  int count = 0;
  for (double v : values) {
    if (std::fabs(v - mid) > 0.1 * mid) continue;
    sum += v;
    ++count;
  }
  return count == 0 ? mid : sum / count;
}

// Stored duration i in µs, as durationAt gives it for the stored pairs (negative values count
// as 0), read from the stored values themselves in the analyzer's passes over them.
double storedUs(const int32_t* durations, int i) {
  const int32_t value = durations[i];
  return value < 0 ? 0.0 : static_cast<double>(value);
}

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

// The longest space that breaks a mark: kBreakPerShort of the spaces' quarter point, kBreakPerMark
// of the marks', at most kMaxBreakUs. Where both quarter points lie well above what would bring
// it under kMaxBreakUs (no more than a quarter of the durations are shorter), it is kMaxBreakUs,
// and where no space could lie under it (mergesNothing), 0, each found without selecting them.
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

// The code's pairs, marks broken by a space under `limit` (breakLimit) merged back.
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

double gapLimit(const std::vector<Pair>& pairs) {
  std::vector<double> spaces;
  spaces.reserve(pairs.size());
  for (const Pair& p : pairs) {
    if (!p.part_end) spaces.push_back(p.space);
  }
  return std::max(kMinGapUs, kGapPerMedian * median(std::move(spaces)));
}

// A lone mark and a space up to kMaxLeadInSpaceUs before a frame of data is that frame's
// lead-in, however long its space: split off, it would read as a repeat frame in one capture and
// as the lead-in in another whose space came out shorter than a gap.
bool leadInApart(const std::vector<Pair>& pairs, const Span& lone, const Span& next) {
  const Pair& p = pairs[static_cast<size_t>(lone.first)];
  return lone.size() == 1 && !p.part_end && p.space < kMaxLeadInSpaceUs &&
         next.size() >= kMinSymbols;
}

std::vector<Span> splitFrames(const std::vector<Pair>& pairs, double gap) {
  std::vector<Span> frames;
  int first = 0;
  for (int i = 0; i < static_cast<int>(pairs.size()); ++i) {
    if (pairs[static_cast<size_t>(i)].part_end || pairs[static_cast<size_t>(i)].space >= gap) {
      frames.push_back(Span{first, i});
      first = i + 1;
    }
  }
  std::vector<Span> joined;
  for (size_t k = 0; k < frames.size(); ++k) {
    if (k + 1 < frames.size() && leadInApart(pairs, frames[k], frames[k + 1])) {
      joined.push_back(Span{frames[k].first, frames[k + 1].last});
      ++k;
    } else {
      joined.push_back(frames[k]);
    }
  }
  return joined;
}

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
// any other of the frame's data: a long closing mark, or a trailer's space.
bool endsApart(const std::vector<Pair>& pairs, const Span& f, bool mark) {
  double longest = 0;
  for (int i = f.first + 1; i < f.last - (mark ? 0 : 1); ++i) {
    const Pair& p = pairs[static_cast<size_t>(i)];
    longest = std::max(longest, mark ? p.mark : p.space);
  }
  const Pair& end = pairs[static_cast<size_t>(mark ? f.last : f.last - 1)];
  return f.size() >= 5 && (mark ? end.mark : end.space) > 1.5 * longest;
}

// The marks and spaces of the data: those inside frames of some length but the space that ends
// the frame, and the first pair of a frame where it lies among them (else it is a lead-in, or
// what a cut left of one); its space may be the shortest of all. With `ends_apart`, a frame's
// long closing mark, and a trailer's space and mark (endsApart), are left out too.
void clusterData(const std::vector<Pair>& pairs, const std::vector<Span>& frames, bool ends_apart,
                 std::vector<double>* marks, std::vector<double>* spaces) {
  for (const Span& f : frames) {
    if (f.size() < 4) continue;
    const bool skip_space = ends_apart && endsApart(pairs, f, false);
    const bool skip_mark = skip_space || (ends_apart && endsApart(pairs, f, true));
    for (int i = f.first + 1; i <= f.last; ++i) {
      if (i < f.last || !skip_mark) marks->push_back(pairs[static_cast<size_t>(i)].mark);
      if (i < f.last && (i + 1 < f.last || !skip_space)) {
        spaces->push_back(pairs[static_cast<size_t>(i)].space);
      }
    }
  }
  if (marks->empty() || spaces->empty()) return;
  const Range inner_marks = rangeOf(*marks), inner_spaces = rangeOf(*spaces);
  for (const Span& f : frames) {
    const Pair& head = pairs[static_cast<size_t>(f.first)];
    if (f.size() < 4 || !within(head.mark, inner_marks, false) ||
        !within(head.space, inner_spaces, true)) {
      continue;
    }
    marks->push_back(head.mark);
    spaces->push_back(head.space);
  }
}

bool nearRatio(const Cluster& low, const Cluster& high, double from, double to) {
  const double r = high.mean / low.mean;
  return r >= from && r <= to;
}

// How well the grid base + n * step fits the spaces: the root mean square of their distances
// from it, in steps; the worst distance, and the levels used, are returned too.
double gridMisfit(const std::vector<double>& spaces, double base, double step, double* worst,
                  int* levels, uint32_t* seen) {
  double sum = 0;
  *worst = 0;
  *levels = 0;
  *seen = 0;
  for (double us : spaces) {
    const double n = (us - base) / step;
    const long k = std::lround(n);
    if (k < 0 || k > 15) return 1;
    const double off = std::fabs(n - static_cast<double>(k));
    sum += off * off;
    *worst = std::max(*worst, off);
    *levels = std::max(*levels, static_cast<int>(k) + 1);
    *seen |= 1u << k;
  }
  return std::sqrt(sum / static_cast<double>(spaces.size()));
}

int bitCount(uint32_t v) {
  int n = 0;
  for (; v != 0; v &= v - 1) ++n;
  return n;
}

// The base and step of the straight line that fits every space at its level of the grid found
// (least squares): measured from all spaces, not from the shortest and a sweep's step, so that
// captures of one code give one grid.
void fitGrid(const std::vector<double>& spaces, double base, double step, double* fit_base,
             double* fit_step) {
  double n = 0, sk = 0, sy = 0, skk = 0, sky = 0;
  for (double us : spaces) {
    const double k = static_cast<double>(std::lround((us - base) / step));
    n += 1;
    sk += k;
    sy += us;
    skk += k * k;
    sky += k * us;
  }
  const double det = n * skk - sk * sk;
  *fit_base = base;
  *fit_step = step;
  if (det <= 0) return;
  *fit_step = (n * sky - sk * sy) / det;
  *fit_base = (sy - *fit_step * sk) / n;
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

// Space lengths on an even grid from the shortest: four of them (two bits a symbol) or up to
// sixteen (four bits), at least three (four) of them seen. The step is the one, in a sweep of
// steps, whose grid the spaces fit closest (relative to the step, so that half the step, which
// every grid fits as well, loses); a pulse-distance code fits a grid of two lengths.
bool spaceGrid(const std::vector<double>& spaces, DataShape* shape) {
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
  // its cost does not grow with the code; the step found is then judged on all of them.
  std::vector<double> sample;
  const size_t stride = (spaces.size() + kGridSample - 1) / kGridSample;
  for (size_t i = 0; i < spaces.size(); i += stride) sample.push_back(spaces[i]);
  if (stride > 1) sample.insert(sample.end(), {*low, *high});
  double best = 0.2, best_step = 0;  // durations are whole carrier periods: up to 33 µs off
  for (double step = std::max(80.0, range / 15.4); step <= range / 1.8; step *= 1.004) {
    double worst = 0;
    int levels = 0;
    uint32_t seen = 0;
    const double misfit = gridMisfit(sample, base, step, &worst, &levels, &seen);
    if (misfit < best && worst < 0.45 && bitCount(seen) >= (levels <= 4 ? 3 : 4)) {
      best = misfit;
      best_step = step;
    }
  }
  if (best_step == 0) return false;
  double worst = 0;
  int levels = 0;
  uint32_t seen = 0;
  if (gridMisfit(spaces, base, best_step, &worst, &levels, &seen) >= 0.2 || worst >= 0.45) {
    return false;
  }
  // Durations that fit a grid exactly fit one of half (a third of) its step as well: where only
  // every second (third) length of the finer grid is seen and the coarser one has four lengths,
  // the code has four.
  const int every = levelStride(seen);
  if (every > 1 && (levels - 1) / every + 1 <= 4) {
    best_step *= every;
    gridMisfit(spaces, base, best_step, &worst, &levels, &seen);
  }
  shape->coding = levels <= 4 ? BitCoding::kPosition4 : BitCoding::kPosition16;
  fitGrid(spaces, base, best_step, &shape->grid_base, &shape->grid_step);
  return true;
}

// Pairs of a short and a long length in both marks and spaces: bi-phase where a short mark
// sits with a short space (or a long with a long), pulse width where they always alternate.
bool biphaseSeen(const std::vector<Pair>& pairs, const std::vector<Span>& frames,
                 const DataShape& shape) {
  for (const Span& f : frames) {
    for (int i = f.first + 1; i < f.last; ++i) {
      const Pair& p = pairs[static_cast<size_t>(i)];
      const int m = fittingCluster(shape.marks, p.mark);
      const int s = fittingCluster(shape.spaces, p.space);
      if (m >= 0 && m == s) return true;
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

// Two tight space lengths and strays besides: pulse distance with damage, not a grid.
bool twoTightBesideStrays(const std::vector<Cluster>& spaces) {
  std::vector<Cluster> kept = spaces;
  return dropStrays(&kept, 2) && kept.size() == 2 && !wide(kept[0]) && !wide(kept[1]);
}

// The spaces without the few far shorter than the marks: spaces that broke a mark in two and
// were too long to be merged back, which would otherwise set the shortest length of a grid.
// The frames they stand in then fail, and their copies vote.
std::vector<double> withoutBreaks(const std::vector<double>& spaces, double mark) {
  std::vector<double> kept;
  for (double us : spaces) {
    if (us >= kBreakPerGridMark * mark) kept.push_back(us);
  }
  const size_t breaks = spaces.size() - kept.size();
  return breaks <= std::max<size_t>(1, spaces.size() / 16) ? kept : spaces;
}

bool codingOf(const std::vector<Pair>& pairs, const std::vector<Span>& frames, bool ends_apart,
              DataShape* shape) {
  std::vector<double> marks, spaces;
  clusterData(pairs, frames, ends_apart, &marks, &spaces);
  if (marks.size() + 2 < kMinSymbols) return false;  // the first pairs of frames are not here
  // Marks of more than two lengths that repeat cannot pass dropStrays below (noise): the cheap
  // first test, before the clusters are sorted out.
  if (repeatsMoreThan(marks, 2)) return false;
  shape->marks = clusterDurations(std::move(marks));
  shape->spaces = clusterDurations(spaces);
  if (!dropStrays(&shape->marks, 2)) return false;
  if (shape->marks[0].low < kShortestUs || shape->spaces[0].low < kShortestUs) return false;
  // Two tight space lengths are pulse distance; wider ones may be lengths of a grid merged.
  const bool two_tight = twoTightBesideStrays(shape->spaces);
  if (shape->marks.size() == 1 && !two_tight &&
      spaceGrid(withoutBreaks(spaces, shape->marks[0].mean), shape)) {
    return true;
  }
  if (!dropStrays(&shape->spaces, 2)) return false;
  const size_t nm = shape->marks.size(), ns = shape->spaces.size();
  if (nm == 1 && ns == 2) {
    shape->coding = BitCoding::kPulseDistance;
    return nearRatio(shape->spaces[0], shape->spaces[1], 1.5, 8);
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

bool positionCoding(const DataShape& shape) {
  return shape.coding == BitCoding::kPosition4 || shape.coding == BitCoding::kPosition16;
}

// The symbol a space stands for in the position codings, or -1.
int spaceSymbol(const DataShape& shape, double us) {
  const int levels = shape.coding == BitCoding::kPosition4 ? 4 : 16;
  const double n = (us - shape.grid_base) / shape.grid_step;
  const long k = std::lround(n);
  const double off = n - static_cast<double>(k);
  if (k < 0 || k >= levels || off > 0.45 || off < -0.45) return -1;
  return static_cast<int>(k);
}

void pushSymbol(int symbol, int bits, std::vector<uint8_t>* out) {
  for (int b = bits - 1; b >= 0; --b) out->push_back(static_cast<uint8_t>((symbol >> b) & 1));
}

// Bi-phase: each duration is one or two half-bits; a pair of halves is a mark then a space
// (0) or a space then a mark (1). A frame that begins with a 1 begins with an unseen space.
bool readBiphase(const std::vector<Pair>& pairs, int from, int last, const DataShape& shape,
                 std::vector<uint8_t>* bits) {
  std::vector<uint8_t> halves;  // 1 mark, 0 space
  for (int i = from; i <= last; ++i) {
    const Pair& p = pairs[static_cast<size_t>(i)];
    const int m = fittingCluster(shape.marks, p.mark);
    if (m < 0) return false;
    halves.insert(halves.end(), static_cast<size_t>(m + 1), 1);
    if (i == last) break;
    const int s = fittingCluster(shape.spaces, p.space);
    if (s < 0) return false;
    halves.insert(halves.end(), static_cast<size_t>(s + 1), 0);
  }
  for (int unseen = 0; unseen < 2; ++unseen) {
    std::vector<uint8_t> h(static_cast<size_t>(unseen), 0);
    h.insert(h.end(), halves.begin(), halves.end());
    if (h.size() % 2 == 1) h.push_back(0);  // the last space half runs into the lead-out
    bits->clear();
    bool fits = true;
    for (size_t i = 0; i < h.size() && fits; i += 2) {
      fits = h[i] != h[i + 1];
      bits->push_back(h[i] == 0 ? 1 : 0);
    }
    if (fits) return true;
  }
  return false;
}

bool readData(const std::vector<Pair>& pairs, int from, int last, const DataShape& shape,
              bool any_closing, FrameRead* f) {
  if (shape.coding == BitCoding::kBiphase) return readBiphase(pairs, from, last, shape, &f->bits);
  const bool pulse_width = shape.coding == BitCoding::kPulseWidth;
  const int width = shape.coding == BitCoding::kPosition4    ? 2
                    : shape.coding == BitCoding::kPosition16 ? 4
                                                             : 1;
  for (int i = from; i <= last; ++i) {
    const Pair& p = pairs[static_cast<size_t>(i)];
    if (any_closing && i == last) break;
    const int m = fittingCluster(shape.marks, p.mark);
    if (m < 0) return false;
    if (pulse_width) {
      f->bits.push_back(static_cast<uint8_t>(m));
      f->symbol_kinds.push_back(m);
      if (i < last && fittingCluster(shape.spaces, p.space) < 0) return false;
      continue;
    }
    if (i == last) break;  // the closing mark
    const int s =
        positionCoding(shape) ? spaceSymbol(shape, p.space) : fittingCluster(shape.spaces, p.space);
    if (s < 0) return false;
    pushSymbol(s, width, &f->bits);
  }
  return true;
}

bool fitsData(const DataShape& shape, double mark, double space) {
  return fittingCluster(shape.marks, mark) >= 0 &&
         (shape.coding == BitCoding::kPosition16 ? spaceSymbol(shape, space) >= 0
                                                 : fittingCluster(shape.spaces, space) >= 0);
}

// The data from `from` to the frame's end, which is one of: the last data mark (or closing
// mark) before the lead-out; a closing mark longer than the data marks; or a trailer, a space
// that no data space fits and one more mark, before the lead-out.
void readTail(const std::vector<Pair>& pairs, int from, int last, const DataShape& shape,
              double gap, FrameRead* f) {
  f->data_last = last;
  f->ok = readData(pairs, from, last, shape, false, f);
  if (f->ok || f->tail_cut || last - from < kMinSymbols / 2) return;
  const Pair& end = pairs[static_cast<size_t>(last)];
  const Pair& before = pairs[static_cast<size_t>(last - 1)];
  const bool closes = shape.coding != BitCoding::kPulseWidth && shape.coding != BitCoding::kBiphase;
  f->bits.clear();
  f->symbol_kinds.clear();
  if (closes && end.mark > shape.marks.back().high) {
    f->long_closing = f->ok = readData(pairs, from, last, shape, true, f);
    if (f->ok) return;
    f->bits.clear();
    f->symbol_kinds.clear();
  }
  const bool odd_space = before.space > shape.spaces.back().high && before.space < gap;
  if (!odd_space) return;
  f->data_last = last - 1;
  f->trailer = f->ok = readData(pairs, from, last - 1, shape, false, f);
}

FrameRead readFrame(const std::vector<Pair>& pairs, const Span& span, const DataShape& shape,
                    double gap) {
  FrameRead f;
  f.span = span;
  int from = span.first;
  const Pair& head = pairs[static_cast<size_t>(from)];
  if (span.size() >= 2 && !fitsData(shape, head.mark, head.space)) {
    const bool long_mark = head.mark > shape.marks.back().high;
    const bool long_space = head.space > shape.spaces.back().high;
    if (long_mark || long_space) {
      f.lead_in = true;
    } else {
      f.cut = true;  // the capture began inside the frame
    }
    ++from;
  }
  if (from > span.last) return f;
  const Pair& tail = pairs[static_cast<size_t>(span.last)];
  // A last space too long for a lost lead-out (200 µs and below) but short of a gap.
  f.tail_cut =
      tail.part_end && tail.space > std::max(200.0, 0.5 * shape.spaces[0].mean) && tail.space < gap;
  readTail(pairs, from, span.last, shape, gap, &f);
  const int width = shape.coding == BitCoding::kPosition4    ? 2
                    : shape.coding == BitCoding::kPosition16 ? 4
                                                             : 1;
  f.symbols = static_cast<int>(f.bits.size()) / width;
  return f;
}

bool isPrefix(const std::vector<uint8_t>& part, const std::vector<uint8_t>& whole) {
  return part.size() <= whole.size() && std::equal(part.begin(), part.end(), whole.begin());
}

bool isSuffix(const std::vector<uint8_t>& part, const std::vector<uint8_t>& whole) {
  return part.size() <= whole.size() && std::equal(part.rbegin(), part.rend(), whole.rbegin());
}

// The copies of one frame: the first whole one and the others, cut ones included.
struct Group {
  std::vector<size_t> members;  // indices into the frames read
  size_t whole = 0;             // the member whose bits are the reading
  bool cut = false;
};

bool joinGroup(const std::vector<FrameRead>& frames, size_t i, std::vector<Group>* groups) {
  const std::vector<uint8_t>& bits = frames[i].bits;
  for (Group& g : *groups) {
    const std::vector<uint8_t>& w = frames[g.whole].bits;
    if (bits == w) {
      g.members.push_back(i);
    } else if (isPrefix(bits, w) || isSuffix(bits, w)) {
      g.members.push_back(i);
      g.cut = true;
    } else if (isPrefix(w, bits) || isSuffix(w, bits)) {
      g.members.push_back(i);  // the frame read first was cut: this one is whole
      g.whole = i;
      g.cut = true;
    } else {
      continue;
    }
    return true;
  }
  return false;
}

// Whole frames of equal bits are copies of one reading; a cut frame joins the reading whose
// bits it begins or ends, and is dropped where it fits none: it shows no frame whole. Frames
// of a reading beyond the first kMaxReadings start none, so the vote stays linear in the code.
std::vector<Group> voteCopies(const std::vector<FrameRead>& frames) {
  std::vector<Group> groups;
  for (int pass = 0; pass < 2; ++pass) {
    for (size_t i = 0; i < frames.size(); ++i) {
      const FrameRead& f = frames[i];
      const bool whole = f.holdsCode() && !f.cut && !f.tail_cut;
      // What a cut left of a frame at the code's start or end joins a reading, however short.
      const bool at_end = i == 0 || i + 1 == frames.size();
      const bool part = !whole && f.ok && (f.holdsCode() || (at_end && f.symbols >= 2));
      if (pass == 0 ? !whole : !part) continue;
      if (!joinGroup(frames, i, &groups) && pass == 0 && groups.size() < kMaxReadings) {
        groups.push_back(Group{{i}, i, false});
      }
    }
  }
  for (Group& g : groups) std::sort(g.members.begin(), g.members.end());
  std::sort(groups.begin(), groups.end(),
            [](const Group& a, const Group& b) { return a.members[0] < b.members[0]; });
  return groups;
}

double meanOf(const std::vector<double>& v) {
  double sum = 0;
  for (double x : v) sum += x;
  return v.empty() ? 0 : sum / static_cast<double>(v.size());
}

// The bit coding's symbols as measured, and the unit they are written in.
void measureSymbols(const std::vector<Pair>& pairs, const std::vector<FrameRead>& frames,
                    const Group& g, const DataShape& shape, MeasuredShape* m) {
  const double mark = shape.marks[0].mean;
  switch (shape.coding) {
    case BitCoding::kPulseDistance:
      m->unit = mark;
      for (const Cluster& c : shape.spaces) m->symbols.insert(m->symbols.end(), {mark, c.mean});
      break;
    case BitCoding::kPosition4:
    case BitCoding::kPosition16:
      m->unit = mark;
      for (int n = 0; n < (shape.coding == BitCoding::kPosition4 ? 4 : 16); ++n) {
        m->symbols.insert(m->symbols.end(), {mark, shape.grid_base + n * shape.grid_step});
      }
      break;
    case BitCoding::kBiphase:
      m->unit = (shape.marks[0].mean + shape.spaces[0].mean) / 2;
      break;
    case BitCoding::kPulseWidth: {
      std::vector<double> after[2];  // the spaces after short and after long marks
      for (size_t i : g.members) {
        const FrameRead& f = frames[i];
        const int from = f.data_last + 1 - static_cast<int>(f.symbol_kinds.size());
        for (int k = 0; k + 1 < static_cast<int>(f.symbol_kinds.size()); ++k) {
          after[f.symbol_kinds[static_cast<size_t>(k)]].push_back(
              pairs[static_cast<size_t>(from + k)].space);
        }
      }
      // One space length is written once, the mean of all, so that the text holds one
      // measured number less; two are the means of the spaces after each mark.
      const double common = shape.spaces[0].mean;
      const bool one = shape.spaces.size() == 1;
      m->unit = mark;
      m->symbols = {mark, one || after[0].empty() ? common : meanOf(after[0]), shape.marks[1].mean,
                    one || after[1].empty() ? common : meanOf(after[1])};
      break;
    }
  }
}

// The part of the last data space that runs into the lead-out.
double spaceInLeadOut(const MeasuredShape& m) {
  if (m.coding == BitCoding::kPulseWidth) return m.symbols[m.bits.back() == 0 ? 1 : 3];
  if (m.coding == BitCoding::kBiphase && m.bits.back() == 0) return m.unit;
  return 0;
}

// A frame after the copies that holds no data: a ditto, as the first one after the copies shows
// it, each duration the mean over every ditto of its size, a lead-out the capture cut at a
// part's end left out where another ditto shows one.
void measureRepeatFrame(const std::vector<Pair>& pairs, const std::vector<Span>& spans,
                        const Group& g, const std::vector<FrameRead>& frames, MeasuredShape* m) {
  std::vector<int> firsts;  // the first pair of each ditto
  int size = 0;
  for (size_t i = g.members.front() + 1; i < spans.size(); ++i) {
    if (frames[i].holdsCode()) continue;
    if (size == 0 && spans[i].size() > 2) return;
    if (size == 0) size = spans[i].size();
    if (spans[i].size() == size) firsts.push_back(spans[i].first);
  }
  for (int k = 0; k < 2 * size; ++k) {
    const bool lead_out = k + 1 == 2 * size;
    std::vector<double> values;
    for (int first : firsts) {
      const Pair& p = pairs[static_cast<size_t>(first + k / 2)];
      if (!(lead_out && p.part_end)) values.push_back(k % 2 == 0 ? p.mark : p.space);
    }
    if (values.empty()) values.push_back(pairs[static_cast<size_t>(firsts[0] + k / 2)].space);
    m->repeat_frame.push_back(copiesMean(values));
  }
}

void append(char* text, const char* item) {
  const size_t used = std::strlen(text);
  std::snprintf(text + used, kTextBytes - used, "%s%s", used > 0 ? "; " : "", item);
}

void describeGroup(const std::vector<Pair>& pairs, const std::vector<Span>& spans,
                   const std::vector<FrameRead>& frames, const Group& g, const DataShape& shape,
                   double gap, int32_t hz, Reading* out) {
  MeasuredShape m;
  m.coding = shape.coding;
  m.frequency_hz = hz;
  m.bits = frames[g.whole].bits;
  measureSymbols(pairs, frames, g, shape, &m);
  std::vector<double> lead_marks, lead_spaces, gaps, closings, trailer_spaces, trailer_marks;
  bool lead_out_lost = false;
  int broken = 0;
  for (size_t i : g.members) {
    const FrameRead& f = frames[i];
    const Pair& head = pairs[static_cast<size_t>(f.span.first)];
    const Pair& tail = pairs[static_cast<size_t>(f.span.last)];
    if (f.lead_in) {
      lead_marks.push_back(head.mark);
      lead_spaces.push_back(head.space);
    }
    if (f.long_closing) closings.push_back(tail.mark);
    if (f.trailer) {
      trailer_spaces.push_back(pairs[static_cast<size_t>(f.data_last)].space);
      trailer_marks.push_back(tail.mark);
    }
    if (tail.space >= gap) {
      if (!tail.part_end) gaps.push_back(tail.space);
    } else {
      lead_out_lost = true;
    }
    for (int k = f.span.first; k <= f.span.last; ++k)
      broken += pairs[static_cast<size_t>(k)].broken;
  }
  if (gaps.empty()) {
    const Pair& tail = pairs[static_cast<size_t>(frames[g.whole].span.last)];
    if (tail.space >= gap) gaps.push_back(tail.space);
  }
  m.lead_mark = copiesMean(lead_marks);
  m.lead_space = copiesMean(lead_spaces);
  // A bi-phase frame that begins with a 1 begins with a space half-bit, which the lead-in's
  // space takes in.
  if (shape.coding == BitCoding::kBiphase && m.lead_space > 0 && m.bits[0] == 1) {
    m.lead_space -= m.unit;
  }
  if (shape.coding != BitCoding::kPulseWidth && shape.coding != BitCoding::kBiphase) {
    m.closing_mark = closings.empty() ? shape.marks[0].mean : copiesMean(closings);
  }
  if (!trailer_marks.empty()) {
    // The last data symbol's own space is part of the trailer's space as measured.
    m.trailer_space = copiesMean(trailer_spaces) - spaceInLeadOut(m);
    m.trailer_mark = copiesMean(trailer_marks);
  }
  const double in_lead_out = trailer_marks.empty() ? spaceInLeadOut(m) : 0;
  m.lead_out = gaps.empty() ? 100000 : copiesMean(gaps) - in_lead_out;
  measureRepeatFrame(pairs, spans, g, frames, &m);
  std::snprintf(out->protocol, kTextBytes, "%s", readingName(m).c_str());
  std::snprintf(out->misc, kTextBytes, "%s", readingIrp(m).c_str());
  out->error[0] = '\0';
  if (broken > 0) append(out->error, broken == 1 ? "mark broken in two" : "marks broken in two");
  // A first copy that begins the code without the lead-in that the others show was cut too.
  const FrameRead& opening = frames[g.members.front()];
  const bool lead_in_cut = !lead_marks.empty() && !opening.lead_in && opening.span.first == 0;
  if (g.cut || lead_in_cut) append(out->error, "frame cut");
  if (lead_out_lost && gaps.empty()) append(out->error, "lead-out lost");
  const FrameRead& first = frames[g.members.front()];
  const FrameRead& last = frames[g.members.back()];
  out->start_pair = pairs[static_cast<size_t>(first.span.first)].pair;
  const size_t end = static_cast<size_t>(last.span.last);
  out->end_pair = pairs[end].pair + pairs[end].broken + 1;
}

}  // namespace

void readingValues(const Reading& reading, DecodeValues* values) {
  *values = DecodeValues{};
  std::snprintf(values->protocol, kTextBytes, "%s", reading.protocol);
  std::snprintf(values->misc, kTextBytes, "%s", reading.misc);
  std::snprintf(values->error, kTextBytes, "%s", reading.error);
}

// Every frame read with the coding; false where none holds a code, or more frames of some
// length fail than hold one.
bool readFrames(const std::vector<Pair>& pairs, const std::vector<Span>& spans,
                const DataShape& shape, double gap, std::vector<FrameRead>* frames) {
  frames->clear();
  int junk = 0, sound = 0;
  for (const Span& span : spans) {
    frames->push_back(readFrame(pairs, span, shape, gap));
    if (frames->back().holdsCode()) {
      ++sound;
    } else if (span.size() > 2) {
      ++junk;  // a frame of some length that is not a copy of the code
    }
  }
  return sound > 0 && junk <= sound;
}

// Whether the marks inside the frames repeat at more lengths than any coding has: the marks of
// pairs between the first and the last of each frame of four pairs or more, which clusterData
// takes however it treats the frames' ends. codingOf rejects every code whose marks show more
// than two repeated lengths by leastRepeatedClusters; that bound never falls as marks are added,
// so where these marks alone show more, both of its tellings reject the code, and the analyzer
// reads nothing. Noise ends here, before its durations are clustered.
bool marksRepeatTooOften(const std::vector<Pair>& pairs, const std::vector<Span>& frames) {
  std::vector<double> marks;
  marks.reserve(pairs.size());
  for (const Span& f : frames) {
    if (f.size() < 4) continue;
    for (int i = f.first + 1; i < f.last; ++i) marks.push_back(pairs[static_cast<size_t>(i)].mark);
  }
  return repeatsMoreThan(marks, 2);
}

// What the stored durations show before any pair is read.
enum class Stored { kNoise, kFramesAreParts, kNotYetKnown };

// The stored durations of a code, told apart before pairs are read. readPairs ends a pair at each
// space inside a part that is `limit` or longer and takes every shorter one into a merged mark
// (the code's last pair always ends a part), so the spaces that the gap limit's median is taken
// over are those. Where none reaches the gap limit (which the longest of them under kMinGapUs
// shows, or at most half of them shorter than a fifth of it), the frames are the parts,
// a lone pair joined to the next part adding to that part's inner marks; a part reads as one pair
// more than it has of those spaces, and a stored mark with such a space before and after it that
// neither begins nor ends its part is a pair's mark by itself between its frame's first and last
// pair (marksRepeatTooOften takes it). Where those marks already repeat at more than two lengths,
// the analyzer reads nothing: noise.
Stored storedShape(const BurstStream& s, double limit) {
  const int32_t* durations = s.durations;
  const int n = codePairs(s);
  const int32_t least = static_cast<int32_t>(std::ceil(limit));  // a whole µs at or over it
  const auto ends_pair = [&](int i) { return std::max(durations[2 * i + 1], 0) >= least; };
  // The stored pairs of each part, the last one's space ending it.
  const int parts[2][2] = {{0, s.once_pairs - 1}, {s.once_pairs, n - 1}};
  int32_t longest = 0;
  int inner = 0;
  int part_pairs[2] = {1, 1};
  for (int k = 0; k < 2; ++k) {
    for (int i = parts[k][0]; i < parts[k][1]; ++i) {
      const bool ends = ends_pair(i);
      longest = std::max(longest, ends ? durations[2 * i + 1] : 0);
      part_pairs[k] += ends ? 1 : 0;
    }
    inner += part_pairs[k] - 1;
  }
  if (longest >= kMinGapUs) {
    const int32_t fifth = static_cast<int32_t>(std::ceil(longest / kGapPerMedian + 1));
    int shorter = 0;
    for (const auto& part : parts) {
      for (int i = part[0]; i < part[1]; ++i) {
        shorter += ends_pair(i) && durations[2 * i + 1] < fifth ? 1 : 0;
      }
    }
    if (shorter > inner / 2) return Stored::kNotYetKnown;
  }
  // Put in their bins a batch at a time: noise shows itself within the first few.
  RepeatBins bins;
  double batch[64];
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

int analyzeCode(const BurstStream& stream, Reading* readings, int max) {
  const double limit = breakLimit(stream);
  const Stored stored = storedShape(stream, limit);
  if (stored == Stored::kNoise) return 0;
  const std::vector<Pair> pairs = readPairs(stream, limit);
  // Where no space reaches the gap limit, the frames are those of any limit above them all, and
  // the limit itself is needed only once the code is no noise.
  const bool below_gap = stored == Stored::kFramesAreParts;
  double gap = below_gap ? std::numeric_limits<double>::infinity() : gapLimit(pairs);
  const std::vector<Span> spans = splitFrames(pairs, gap);
  // (Where the frames are the parts, storedShape has looked at most of these marks.)
  if (!below_gap && marksRepeatTooOften(pairs, spans)) return 0;
  if (below_gap) gap = gapLimit(pairs);
  // The coding is told first without the frames' long closing marks and trailers, then, where
  // that reads nothing (a last data length that only looks apart), with them.
  DataShape shape;
  std::vector<FrameRead> frames;
  bool read = codingOf(pairs, spans, true, &shape) && readFrames(pairs, spans, shape, gap, &frames);
  if (!read) {
    shape = DataShape{};
    read = codingOf(pairs, spans, false, &shape) && readFrames(pairs, spans, shape, gap, &frames);
  }
  if (!read) return 0;
  const std::vector<Group> groups = voteCopies(frames);
  int found = 0;
  for (const Group& g : groups) {
    if (found == max) break;
    describeGroup(pairs, spans, frames, g, shape, gap, stream.frequency_hz, &readings[found++]);
  }
  return found;
}

}  // namespace burstlex
