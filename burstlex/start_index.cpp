// Building the start index from the compiled templates, and looking pairs up in it.
#include "burstlex/start_index.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "burstlex/frame_match.h"
#include "burstlex/timing.h"

namespace burstlex {

namespace {

constexpr int64_t kLowest = std::numeric_limits<int64_t>::min();
constexpr int64_t kHighest = std::numeric_limits<int64_t>::max();
constexpr int kMaxPaths = 4096;  // readings of a template's first symbols enumerated

// The whole-µs values v with lo <= v <= hi, as the half-open [from, to).
struct Window {
  int64_t from = kLowest;
  int64_t to = kHighest;
  int protocol = 0;
};

Window wholeUs(double lo, double hi, int protocol) {
  Window w;
  w.protocol = protocol;
  w.from = static_cast<int64_t>(std::ceil(lo));
  w.to =
      hi < static_cast<double>(kHighest / 2) ? static_cast<int64_t>(std::floor(hi)) + 1 : kHighest;
  return w;
}

// Enumerates the readings of a template's first segments: the leading spaces dropped (they
// merge with the gap before), then the first mark run, then the space run, which ends at the
// next mark. Records the space run's nominal length; a lead-out or the frame's end inside it
// leaves the space unbounded.
struct SpaceSearch {
  const FrameTemplate& frame;
  double shortest = std::numeric_limits<double>::max();
  double longest = 0;
  std::vector<double> lengths = {};  // the nominal lengths met, each once
  bool bounded = true;
  int paths = 0;
};

struct Reading {
  int phase = 0;  // 0: no mark yet, 1: in the first mark, 2: in the first space
  double space = 0;
};

// Adds one segment; answers whether the reading goes on.
bool addSegment(SpaceSearch* s, Reading* r, double us) {
  if (us > 0) {
    if (r->phase == 2) {
      s->shortest = std::min(s->shortest, r->space);
      s->longest = std::max(s->longest, r->space);
      if (std::find(s->lengths.begin(), s->lengths.end(), r->space) == s->lengths.end()) {
        s->lengths.push_back(r->space);
      }
      return false;
    }
    r->phase = 1;
    return true;
  }
  if (r->phase == 0) return true;
  r->phase = 2;
  r->space += -us;
  return true;
}

void readFrom(SpaceSearch* s, size_t step, int have, Reading r);

// The symbols of a field, `have` of its bits read already (bits of a symbol shared with the
// field before), each value in turn. A field of variable width may end after each symbol that
// gives it its fewest bits; bits of the last symbol beyond the field's go to the next field.
void readSymbols(SpaceSearch* s, size_t step, int have, const Reading& r) {
  const Step& field = s->frame.steps[step];
  const Coding& coding = s->frame.coding[field.coding];
  if (have >= field.min_width) {
    if (field.width_letter == 0) return readFrom(s, step + 1, have - field.width, r);
    readFrom(s, step + 1, 0, r);
    if (have >= field.width) return;
  }
  for (int value = 0; value < coding.symbol_count && s->bounded; ++value) {
    Reading next = r;
    bool going = true;
    for (int k = 0; going && k < coding.length[value]; ++k) {
      going = addSegment(s, &next, coding.us[value][k]);
    }
    if (going) readSymbols(s, step, have + coding.bits_per_symbol, next);
  }
}

void readFrom(SpaceSearch* s, size_t step, int have, Reading r) {
  if (++s->paths > kMaxPaths || step == s->frame.steps.size()) {
    s->bounded = false;
    return;
  }
  const Step& st = s->frame.steps[step];
  switch (st.kind) {
    case StepKind::kDuration:
      if (addSegment(s, &r, st.us)) readFrom(s, step + 1, 0, r);
      return;
    case StepKind::kLeadOut:
      s->bounded = false;
      return;
    case StepKind::kField:
      readSymbols(s, step, have, r);
      return;
  }
}

// Cells of the windows: each cell holds the protocols of the windows that cover it.
DurationIndex indexOf(const std::vector<Window>& windows) {
  DurationIndex index;
  for (const Window& w : windows) {
    if (w.from != kLowest) index.edges.push_back(w.from);
    if (w.to != kHighest) index.edges.push_back(w.to);
  }
  std::sort(index.edges.begin(), index.edges.end());
  index.edges.erase(std::unique(index.edges.begin(), index.edges.end()), index.edges.end());
  index.cells.resize(index.edges.size() + 1);
  index.bucket_cell.resize(static_cast<size_t>(DurationIndex::kBuckets));
  size_t at = 0;  // the first edge above the bucket's lowest value, swept once over the edges
  for (int64_t b = 0; b < DurationIndex::kBuckets; ++b) {
    const int64_t lowest = b << DurationIndex::kBucketShift;
    while (at < index.edges.size() && index.edges[at] <= lowest) ++at;
    const int64_t highest = lowest + (int64_t{1} << DurationIndex::kBucketShift) - 1;
    const bool edge_inside = at < index.edges.size() && index.edges[at] <= highest;
    index.bucket_cell[static_cast<size_t>(b)] =
        static_cast<uint16_t>(at | (edge_inside ? DurationIndex::kEdgeInside : 0u));
  }
  // Cell c holds the values from edges[c - 1] (the lowest, for c = 0) up to edges[c]: a window
  // covers the cells after the edge it opens with, up to and including the one its end closes.
  const auto after_edge = [&index](int64_t edge) {
    const auto found = std::lower_bound(index.edges.begin(), index.edges.end(), edge);
    return static_cast<size_t>(found - index.edges.begin()) + 1;
  };
  for (const Window& w : windows) {
    const size_t first = w.from == kLowest ? 0 : after_edge(w.from);
    const size_t last = w.to == kHighest ? index.cells.size() : after_edge(w.to);
    for (size_t cell = first; cell < last; ++cell) index.cells[cell].add(w.protocol);
  }
  return index;
}

// The templates that can lie at a signal's first pair: the wrapper, the frame, the repeat
// frame where a signal may begin with it (or where it is the frame without its lead-in), and
// either half of a frame sent as two.
std::vector<const FrameTemplate*> startTemplates(const Protocol& p) {
  std::vector<const FrameTemplate*> out;
  if (p.has_wrapper) out.push_back(&p.wrapper);
  out.push_back(&p.frame);
  if ((hasFlag(*p.row, kRepeatMayStart) || p.repeat_lacks_lead_in) && p.has_repeat) {
    out.push_back(&p.repeat);
  }
  if (p.has_halves) {
    out.push_back(&p.half[0]);
    out.push_back(&p.half[1]);
  }
  return out;
}

// Whether every symbol of the coding is a mark and then a space: each shows one mark of its own.
bool marksThenSpaces(const Coding& coding) {
  for (int value = 0; value < coding.symbol_count; ++value) {
    if (coding.length[value] != 2 || coding.us[value][0] <= 0 || coding.us[value][1] >= 0) {
      return false;
    }
  }
  return coding.symbol_count > 0;
}

// The longest observed mark of a symbol of the coding: its own, or read by the bit period any
// mark up to the longest symbol mark's.
double longestSymbolMark(const Coding& coding) {
  double longest = 0;
  for (int value = 0; value < coding.symbol_count; ++value) {
    longest = std::max(longest, coding.us[value][0]);
  }
  return longestFit(longest, true);
}

// The least a symbol's mark of the coding may be observed.
double shortestSymbolMark(const Coding& coding) {
  double shortest = std::numeric_limits<double>::max();
  for (int value = 0; value < coding.symbol_count; ++value) {
    shortest = std::min(shortest, coding.us[value][0]);
  }
  return shortestFit(shortest, true);
}

// The longest nominal space of a symbol of the coding.
double longestSymbolSpace(const Coding& coding) {
  double longest = 0;
  for (int value = 0; value < coding.symbol_count; ++value) {
    longest = std::max(longest, -coding.us[value][1]);
  }
  return longest;
}

// The matcher keeps a mark's excess over its nominal length as a float: its periods may come
// out longer by its rounding, far less than this.
constexpr double kRoundingUs = 1;

// The longest nominal period (mark and space) of a symbol of the coding.
double longestSymbolPeriod(const Coding& coding) {
  double longest = 0;
  for (int value = 0; value < coding.symbol_count; ++value) {
    longest = std::max(longest, coding.us[value][0] - coding.us[value][1]);
  }
  return longest;
}

// The windows of a space of a symbol of the coding, read with marks of their nominal lengths:
// the hull of its nominal spaces' windows, less the widest stretch between two of them.
struct SpaceWindows {
  double shortest = 0;
  double longest = std::numeric_limits<double>::infinity();
  double hole_from = 0;
  double hole_to = 0;
};

SpaceWindows symbolSpaceWindows(const Coding& coding) {
  std::vector<double> nominal;
  for (int value = 0; value < coding.symbol_count; ++value) nominal.push_back(-coding.us[value][1]);
  std::sort(nominal.begin(), nominal.end());
  SpaceWindows w;
  w.shortest = shortestFit(nominal.front(), false);
  w.longest = longestFit(nominal.back(), false);
  for (size_t i = 0; i + 1 < nominal.size(); ++i) {
    const double from = longestFit(nominal[i], false), to = shortestFit(nominal[i + 1], false);
    if (to - from > w.hole_to - w.hole_from) {
      w.hole_from = from;
      w.hole_to = to;
    }
  }
  return w;
}

SpaceWindows durationWindows(double nominal_us) {
  SpaceWindows w;
  w.shortest = shortestFit(nominal_us, false);
  w.longest = longestFit(nominal_us, false);
  return w;
}

// The window of the space of symbol `value` alone.
SpaceWindows valueSpaceWindows(const Coding& coding, uint32_t value) {
  return durationWindows(-coding.us[value][1]);
}

// Whether a field step is a constant whose symbols each send one bit, judged by their spaces
// (not by their periods); its bits as sent, the first in bit width - 1, into `sent`.
bool constantSymbols(const Step& step, const Coding& coding, bool by_period, uint32_t* sent) {
  if (step.letter != 0 || by_period || coding.bits_per_symbol != 1 || coding.symbol_count != 2 ||
      step.width != step.min_width || step.width <= 0 || step.width > 32) {
    return false;
  }
  const uint32_t mask = step.width >= 32 ? ~0u : (1u << step.width) - 1u;
  uint32_t bits = (step.complement ? ~step.constant : step.constant) & mask;
  if (!step.msb) {
    uint32_t reversed = 0;
    for (int i = 0; i < step.width; ++i) reversed |= ((bits >> i) & 1u) << (step.width - 1 - i);
    bits = reversed;
  }
  *sent = bits;
  return true;
}

// What the open space is made of: nothing yet, the frame's own spaces, one symbol's space, or a
// symbol's space and spaces of the frame's own.
enum class OpenSpace : uint8_t { kNone, kSteps, kSymbol, kMixed };

// The shortest nominal period (mark and space) of a symbol of the coding.
double shortestSymbolPeriod(const Coding& coding) {
  double shortest = std::numeric_limits<double>::max();
  for (int value = 0; value < coding.symbol_count; ++value) {
    shortest = std::min(shortest, coding.us[value][0] - coding.us[value][1]);
  }
  return shortest;
}

// Builds a FramePrefix from the template's steps: the marks and spaces laid so far, and the
// run open at the end (a mark, or a space that a later space step may lengthen).
struct PrefixWalk {
  FramePrefix prefix;
  bool judged_by_period = false;  // the frame's spaces are judged with their marks (fine)
  double open_mark_us = 0;
  double open_space_us = 0;
  bool open_space_unbounded = false;  // a space of symbols judged by their period
  double open_period_us = 0;          // the open space with the mark before it, nominal
  OpenSpace open_kind = OpenSpace::kNone;
  SpaceWindows open_symbol_windows;           // of the symbol's space, where open_kind is kSymbol
  double open_symbol_shortest_period_us = 0;  // and the least period it makes with its mark
  bool seen_mark = false;
  int marks = 0;  // the marks laid, also those beyond the prefix's room

  void addMark(double longest_us, double shortest_us) {
    if (prefix.marks < FramePrefix::kDurations) {
      prefix.longest_mark_us[prefix.marks] = longest_us;
      prefix.shortest_mark_us[prefix.marks] = std::max(0.0, shortest_us);
    }
    prefix.marks = std::min(prefix.marks + 1, FramePrefix::kDurations);
    ++marks;
  }
  // A space and the period it makes with its mark: read with marks of any length, the period
  // is within the jitter of its nominal length (frame_match.cpp).
  void addSpace(double longest_us, double period_us, const SpaceWindows& nominal,
                double shortest_symbol_period_us = 0, bool pulse_width_symbol = false) {
    if (prefix.spaces == FramePrefix::kDurations) return;
    prefix.shortest_symbol_period_us[prefix.spaces] = shortest_symbol_period_us;
    prefix.pulse_width_symbol[prefix.spaces] = pulse_width_symbol;
    prefix.shortest_nominal_space_us[prefix.spaces] = nominal.shortest;
    prefix.longest_nominal_space_us[prefix.spaces] = std::min(nominal.longest, longest_us);
    prefix.hole_from_us[prefix.spaces] = nominal.hole_from;
    prefix.hole_to_us[prefix.spaces] = nominal.hole_to;
    prefix.longest_space_us[prefix.spaces] = longest_us;
    prefix.longest_period_us[prefix.spaces++] =
        judged_by_period ? std::numeric_limits<double>::infinity()
                         : period_us * (1 + kJitter) + kSlackUs + kRoundingUs;
  }
  // The open mark, closed by a space.
  void closeMark() {
    if (open_mark_us > 0) {
      addMark(longestFit(open_mark_us, true), shortestFit(open_mark_us, true));
      open_period_us = open_mark_us;
    }
    open_mark_us = 0;
  }
  // The open space, closed by a mark.
  void closeSpace() {
    if (open_space_us <= 0) return;
    const bool unbounded = judged_by_period || open_space_unbounded;
    SpaceWindows nominal;  // unbounded, unless the space is of one kind and judged by itself
    if (!judged_by_period && open_kind == OpenSpace::kSteps) {
      nominal = durationWindows(open_space_us);
    }
    const bool symbol = !judged_by_period && open_kind == OpenSpace::kSymbol;
    if (symbol) nominal = open_symbol_windows;
    addSpace(unbounded ? std::numeric_limits<double>::infinity() : longestFit(open_space_us, false),
             open_period_us, nominal, symbol ? open_symbol_shortest_period_us : 0,
             symbol && open_space_unbounded);
    open_space_us = 0;
    open_period_us = 0;
    open_space_unbounded = false;
    open_kind = OpenSpace::kNone;
  }
  // A space of the frame's own lengthens the open space.
  void addStepSpace(double us) {
    open_space_us += us;
    open_period_us += us;
    open_kind = open_kind == OpenSpace::kNone || open_kind == OpenSpace::kSteps ? OpenSpace::kSteps
                                                                                : OpenSpace::kMixed;
  }
};

bool sameDurations(const double* a, const double* b, int n) {
  return std::equal(a, a + n, b);
}

// Whether two prefixes test alike.
bool samePrefix(const FramePrefix& a, const FramePrefix& b) {
  const int spaces = a.spaces;
  return a.marks == b.marks && a.spaces == b.spaces && a.periods_hold == b.periods_hold &&
         a.lead_out == b.lead_out && a.shortest_lead_out_us == b.shortest_lead_out_us &&
         sameDurations(a.longest_mark_us, b.longest_mark_us, a.marks) &&
         sameDurations(a.shortest_mark_us, b.shortest_mark_us, a.marks) &&
         sameDurations(a.longest_space_us, b.longest_space_us, spaces) &&
         sameDurations(a.longest_period_us, b.longest_period_us, spaces) &&
         sameDurations(a.shortest_nominal_space_us, b.shortest_nominal_space_us, spaces) &&
         sameDurations(a.longest_nominal_space_us, b.longest_nominal_space_us, spaces) &&
         sameDurations(a.hole_from_us, b.hole_from_us, spaces) &&
         sameDurations(a.hole_to_us, b.hole_to_us, spaces) &&
         sameDurations(a.shortest_symbol_period_us, b.shortest_symbol_period_us, spaces) &&
         std::equal(a.pulse_width_symbol, a.pulse_width_symbol + spaces, b.pulse_width_symbol);
}

StartIndex buildIndex(const std::vector<Protocol>& list) {
  StartIndex index;
  if (list.size() > static_cast<size_t>(ProtocolSet::kCapacity)) return index;
  index.usable = true;
  index.words = static_cast<int>((list.size() + 63) / 64);
  std::vector<Window> marks, spaces, gaps, periods;
  for (size_t i = 0; i < list.size(); ++i) {
    const int p = static_cast<int>(i);
    index.all.add(p);
    index.prefix_begin.push_back(static_cast<int>(index.prefixes.size()));
    for (const FrameTemplate* frame : startTemplates(list[i])) {
      FramePrefix prefix = framePrefix(*frame);
      // A wrapper frame is read with marks of their nominal lengths before the frame.
      prefix.periods_hold = !list[i].has_wrapper;
      index.prefixes.push_back(prefix);
      double lo = 0, hi = 0;
      firstMarkWindow(*frame, &lo, &hi);
      marks.push_back(wholeUs(lo, hi, p));
      // A window for each nominal length the first space can have (Zenith's 520 or 5200 µs,
      // nothing between), or one unbounded.
      std::vector<double> lengths;
      if (firstSpaceLengths(*frame, &lengths)) {
        for (double us : lengths) {
          spaces.push_back(wholeUs(shortestFit(us, false), longestFit(us, false), p));
        }
      } else {
        Window space;
        space.protocol = p;
        spaces.push_back(space);
      }
    }
    Window gap;
    gap.protocol = p;
    gap.from = static_cast<int64_t>(std::ceil(list[i].min_gap_us));
    gaps.push_back(gap);
    if (list[i].reads_any_marks) {
      periods.push_back(wholeUs(list[i].any_marks_period_lo_us, list[i].any_marks_period_hi_us, p));
    }
  }
  index.prefix_begin.push_back(static_cast<int>(index.prefixes.size()));
  for (size_t t = 0; t < index.prefixes.size(); ++t) {
    size_t first = 0;
    while (!samePrefix(index.prefixes[first], index.prefixes[t])) ++first;
    index.prefix_first_equal.push_back(static_cast<int>(first));
  }
  index.first_mark = indexOf(marks);
  index.first_space = indexOf(spaces);
  index.gap_before = indexOf(gaps);
  index.first_period = indexOf(periods);
  for (const ProtocolSet& cell : index.first_mark.cells) {
    int64_t least = kHighest;
    for (int w = 0; w < ProtocolSet::kCapacity / 64; ++w) {
      for (uint64_t bits = cell.words[w]; bits != 0; bits &= bits - 1) {
        least = std::min(least, gaps[static_cast<size_t>(64 * w + __builtin_ctzll(bits))].from);
      }
    }
    index.least_gap_after_mark.push_back(least);
  }
  return index;
}

}  // namespace

namespace {

// A duration index's tables as plain pointers, held in registers over a loop of lookups.
struct CellTables {
  const DurationIndex& index;
  const uint16_t* bucket_cell = index.bucket_cell.data();
  const int64_t* edges = index.edges.data();
  size_t edge_count = index.edges.size();
  const ProtocolSet* cells = index.cells.data();

  // The place of cellOf's cell among the cells.
  size_t place(double us) const {
    const auto v = static_cast<int64_t>(us);
    const auto bucket = static_cast<uint64_t>(v) >> DurationIndex::kBucketShift;
    if (bucket >= static_cast<uint64_t>(DurationIndex::kBuckets)) {
      return static_cast<size_t>(&cellBeyondBuckets(index, v) - cells);
    }
    const uint16_t entry = bucket_cell[static_cast<size_t>(bucket)];
    size_t cell = entry & ~DurationIndex::kEdgeInside & 0xFFFFu;
    if ((entry & DurationIndex::kEdgeInside) != 0) {
      while (cell < edge_count && edges[cell] <= v) ++cell;
    }
    return cell;
  }
  const ProtocolSet& of(double us) const { return cells[place(us)]; }
};

constexpr int kSetWords = ProtocolSet::kCapacity / 64;

}  // namespace

int firstCandidatePair(const StartIndex& index, const BurstStream& stream, int pair, int end,
                       const ProtocolSet& allowed, double shortest_gap_us,
                       ProtocolSet* candidates) {
  const double* us = stream.us;
  if (!index.usable || us == nullptr) {
    for (; pair < end; ++pair) {
      const bool opens_part = pair == 0 || pair == stream.once_pairs;
      if (!opens_part && durationAt(stream, 2 * pair - 1) < shortest_gap_us) continue;
      *candidates = startCandidates(index, stream, pair, allowed);
      if (!isEmpty(*candidates, kSetWords)) return pair;
    }
    return end;
  }
  const CellTables marks{index.first_mark}, spaces{index.first_space}, gaps{index.gap_before};
  const int once = stream.once_pairs;
  const int64_t* least_gap = index.least_gap_after_mark.data();
  for (; pair < end; ++pair) {
    const ProtocolSet* gap = &index.all;
    size_t mark_cell = 0;
    if (pair != 0 && pair != once) {
      const double before = us[2 * pair - 1];
      if (before < shortest_gap_us) continue;
      // The gap too short for every protocol the mark leaves: its cell is not looked up.
      mark_cell = marks.place(us[2 * pair]);
      if (static_cast<int64_t>(before) < least_gap[mark_cell]) continue;
      gap = &gaps.of(before);
    } else {
      mark_cell = marks.place(us[2 * pair]);
    }
    // The gap and the mark first: where they leave no protocol, the space is not looked up.
    const ProtocolSet& mark = marks.cells[mark_cell];
    uint64_t left[kSetWords], any = 0;
    for (int w = 0; w < kSetWords; ++w) {
      left[w] = allowed.words[w] & gap->words[w] & mark.words[w];
      any |= left[w];
    }
    if (any == 0) continue;
    const ProtocolSet& space = spaces.of(us[2 * pair + 1]);
    any = 0;
    for (int w = 0; w < kSetWords; ++w) any |= left[w] & space.words[w];
    if (any != 0) {
      for (int w = 0; w < kSetWords; ++w) candidates->words[w] = left[w] & space.words[w];
      return pair;
    }
  }
  return end;
}

const ProtocolSet& cellBeyondBuckets(const DurationIndex& index, int64_t v) {
  const auto at = std::upper_bound(index.edges.begin(), index.edges.end(), v);
  return index.cells[static_cast<size_t>(at - index.edges.begin())];
}

ProtocolSet intersection(const ProtocolSet& a, const ProtocolSet& b) {
  ProtocolSet out;
  for (int w = 0; w < ProtocolSet::kCapacity / 64; ++w) out.words[w] = a.words[w] & b.words[w];
  return out;
}

void firstMarkWindow(const FrameTemplate& frame, double* lo, double* hi) {
  *lo = shortestFit(frame.first_mark_min_us, true);
  *hi = longestFit(frame.first_mark_max_us, true);
}

bool firstSpaceLengths(const FrameTemplate& frame, std::vector<double>* lengths) {
  // A fine coding judges a space with its mark (frame_match.cpp): no window of its own.
  if (frame.coding[0].fine_space_us > 0 || frame.coding[1].fine_space_us > 0) return false;
  SpaceSearch search{frame};
  readFrom(&search, 0, 0, Reading{});
  if (!search.bounded || search.longest <= 0) return false;
  *lengths = search.lengths;
  return true;
}

bool firstSpaceWindow(const FrameTemplate& frame, double* lo, double* hi) {
  std::vector<double> lengths;
  if (!firstSpaceLengths(frame, &lengths)) return false;
  const auto [shortest, longest] = std::minmax_element(lengths.begin(), lengths.end());
  *lo = shortestFit(*shortest, false);
  *hi = longestFit(*longest, false);
  return true;
}

// The runs a field of a level coding (bi-phase and the like: each symbol marks and spaces in
// turn, of two segments or more) lays: the longest mark and space a run can be, its symbols'
// segments merged across their boundaries, and the longest first segment of each level, which
// merges with the run open before the field.
struct LevelRuns {
  double longest_mark = 0, longest_space = 0;
  double shortest_mark = std::numeric_limits<double>::max();  // a mark segment's: a run's least
  double first_mark = 0, first_space = 0;
  int fewest_segments = 0;
};

bool levelRuns(const Coding& coding, LevelRuns* runs) {
  if (coding.symbol_count == 0) return false;
  const auto keep = [runs](double us) {
    double& longest = us > 0 ? runs->longest_mark : runs->longest_space;
    longest = std::max(longest, std::fabs(us));
  };
  runs->fewest_segments = coding.length[0];
  for (int value = 0; value < coding.symbol_count; ++value) {
    const int length = coding.length[value];
    if (length < 2) return false;
    for (int k = 0; k < length; ++k) {
      if (coding.us[value][k] == 0 ||
          (k > 0 && (coding.us[value][k] > 0) == (coding.us[value][k - 1] > 0))) {
        return false;
      }
      keep(coding.us[value][k]);
      if (coding.us[value][k] > 0)
        runs->shortest_mark = std::min(runs->shortest_mark, coding.us[value][k]);
    }
    runs->fewest_segments = std::min(runs->fewest_segments, length);
    const double first = coding.us[value][0];
    double& first_of_level = first > 0 ? runs->first_mark : runs->first_space;
    first_of_level = std::max(first_of_level, std::fabs(first));
    // Its last segment and the next symbol's first, where of one level, make one run.
    for (int next = 0; next < coding.symbol_count; ++next) {
      const double last = coding.us[value][length - 1], after = coding.us[next][0];
      if ((last > 0) == (after > 0)) keep(last + after);
    }
  }
  return true;
}

// The runs of `symbols` symbols of a level coding, laid after the walk's open run: the open run
// lengthened by at most a first segment, then the runs wholly inside the symbols (the last may
// merge with what follows, the first with the open run, and symbols may merge at their
// boundaries: of n symbols of s segments at least n * (s - 1) - 1 runs remain). Judged by their
// longest only. False where no run is open (where the symbols begin is not known).
bool addLevelRuns(PrefixWalk* walk, const LevelRuns& runs, int symbols) {
  constexpr double kOpen = std::numeric_limits<double>::infinity();
  const SpaceWindows unbounded;
  bool mark_next = false;
  if (walk->open_mark_us > 0) {
    walk->addMark(longestFit(walk->open_mark_us + runs.first_mark, true),
                  shortestFit(walk->open_mark_us, true));
    walk->open_mark_us = 0;
  } else if (walk->open_space_us > 0) {
    const double longest = walk->judged_by_period || walk->open_space_unbounded
                               ? kOpen
                               : longestFit(walk->open_space_us + runs.first_space, false);
    walk->addSpace(longest, kOpen, unbounded);
    walk->open_space_us = 0;
    mark_next = true;
  } else {
    return false;
  }
  const int inside = symbols * (runs.fewest_segments - 1) - 1;
  for (int k = 0; k < inside; ++k, mark_next = !mark_next) {
    if (mark_next) {
      walk->addMark(longestFit(runs.longest_mark, true), shortestFit(runs.shortest_mark, true));
    } else {
      walk->addSpace(walk->judged_by_period ? kOpen : longestFit(runs.longest_space, false), kOpen,
                     unbounded);
    }
  }
  return true;
}

// The whole symbols of the fields from `step` on of one level coding, each of a fixed width (a
// symbol may carry the last bits of one field and the first of the next).
int levelSymbols(const FrameTemplate& frame, size_t step) {
  const int coding = frame.steps[step].coding;
  const int per_symbol = frame.coding[coding].bits_per_symbol;
  int bits = 0;
  for (size_t i = step; i < frame.steps.size(); ++i) {
    const Step& field = frame.steps[i];
    if (field.kind != StepKind::kField || field.coding != coding ||
        field.width != field.min_width) {
      break;
    }
    bits += field.width;
  }
  return per_symbol > 0 ? bits / per_symbol : 0;
}

FramePrefix framePrefix(const FrameTemplate& frame) {
  PrefixWalk walk;
  walk.judged_by_period = frame.coding[0].fine_space_us > 0 || frame.coding[1].fine_space_us > 0;
  for (size_t at = 0; at < frame.steps.size(); ++at) {
    const Step& step = frame.steps[at];
    // At a lead-out the open mark is closed by it and an open space merges with it: the
    // lead-out lies on the space after the last mark.
    if (step.kind == StepKind::kLeadOut) {
      walk.closeMark();
      if (walk.marks > 0) {
        walk.prefix.lead_out = 2 * walk.marks - 1;
        walk.prefix.shortest_lead_out_us = frame.longest_symbol_space_us * kCutOverSpace;
      }
      break;
    }
    if (step.kind == StepKind::kDuration) {
      if (step.us == 0) break;
      if (step.us > 0) {
        walk.closeSpace();
        walk.open_mark_us += step.us;
        walk.seen_mark = true;
      } else {
        walk.closeMark();
        if (walk.seen_mark) walk.addStepSpace(-step.us);  // leading spaces join the gap
      }
      continue;
    }
    // A field: its symbols, each a mark and a space, show one mark each; a mark laid before
    // it would merge with its first one, and symbols shared between fields are not followed.
    // A coding of states sends each symbol as the state it stands in has it, which the frame's
    // codings alone do not tell: the prefix ends before its fields.
    if (frame.states != nullptr) break;
    const Coding& coding = frame.coding[step.coding];
    LevelRuns runs;
    if (!marksThenSpaces(coding) && walk.seen_mark && levelRuns(coding, &runs)) {
      addLevelRuns(&walk, runs, levelSymbols(frame, at));
      break;
    }
    if (walk.open_mark_us > 0 || !marksThenSpaces(coding) ||
        step.min_width % coding.bits_per_symbol != 0) {
      break;
    }
    const bool by_period = isPulseWidth(coding);  // its spaces judged with their marks
    const double space_us = longestSymbolSpace(coding);
    const double period_us = longestSymbolPeriod(coding);
    const SpaceWindows windows = symbolSpaceWindows(coding);
    // Read by its period, a symbol's space makes with its mark a period within the jitter of the
    // symbol's (frame_match.cpp), the mark's excess kept as a float.
    const double shortest_period_us =
        shortestSymbolPeriod(coding) * (1 - kJitter) - kSlackUs - kRoundingUs;
    const int symbols = step.min_width / coding.bits_per_symbol;
    uint32_t constant_sent = 0;
    const bool constant = constantSymbols(step, coding, by_period, &constant_sent);
    for (int k = 0; k < symbols; ++k) {
      walk.closeSpace();
      walk.addMark(longestSymbolMark(coding), shortestSymbolMark(coding));
      walk.seen_mark = true;
      walk.open_space_us = space_us;  // closed by the next mark, or lengthened by a space
      walk.open_period_us = period_us;
      walk.open_space_unbounded = by_period;
      walk.open_kind = OpenSpace::kSymbol;
      // A constant's symbol is read as the value it sends, its space within that value's window.
      walk.open_symbol_windows =
          constant ? valueSpaceWindows(coding, (constant_sent >> (symbols - 1 - k)) & 1u) : windows;
      walk.open_symbol_shortest_period_us = shortest_period_us;
    }
    if (step.width != step.min_width) break;  // a field of variable width
  }
  return walk.prefix;
}

const StartIndex& startIndex() {
  static const StartIndex index = buildIndex(protocols());
  return index;
}

}  // namespace burstlex
