// Depth-first reading of a frame: each template segment is laid onto the observed durations,
// adjacent segments of one level (bi-phase half-bits, a space before the lead-out) adding up
// to one observed duration.
#include "burstlex/frame_match.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "burstlex/coding_states.h"
#include "burstlex/level_runs.h"
#include "burstlex/timing.h"
#include "burstlex/timing_fit.h"

namespace burstlex {

// A pulse-width coding: two symbols, each a mark and a space, that differ in the mark only.
bool isPulseWidth(const Coding& coding) {
  if (coding.symbol_count != 2) return false;
  for (int value = 0; value < 2; ++value) {
    if (coding.length[value] != 2 || coding.us[value][0] <= 0 || coding.us[value][1] >= 0) {
      return false;
    }
  }
  return coding.us[0][1] == coding.us[1][1] && coding.us[0][0] != coding.us[1][0];
}

namespace {

// Symbols read by their periods alone have periods at least this ratio apart.
constexpr double kPeriodsApart = 1.25;

// Every symbol one mark and one space.
bool isMarkSpaceCoding(const Coding& coding) {
  if (coding.symbol_count < 2 || coding.fine_space_us > 0) return false;
  for (int value = 0; value < coding.symbol_count; ++value) {
    if (coding.length[value] != 2 || coding.us[value][0] <= 0 || coding.us[value][1] >= 0) {
      return false;
    }
  }
  return true;
}

// The shortest period (mark plus space) of the coding's symbols.
double shortestPeriodUs(const Coding& coding) {
  double shortest = 0;
  for (int value = 0; value < coding.symbol_count; ++value) {
    const double period = coding.us[value][0] - coding.us[value][1];
    if (value == 0 || period < shortest) shortest = period;
  }
  return shortest;
}

}  // namespace

// Whether the symbols' periods differ enough to be told apart alone.
bool periodsDiffer(const Coding& coding) {
  double period[kMaxSymbols];
  for (int value = 0; value < coding.symbol_count; ++value) {
    period[value] = coding.us[value][0] - coding.us[value][1];
  }
  std::sort(period, period + coding.symbol_count);
  for (int value = 1; value < coding.symbol_count; ++value) {
    if (period[value] < kPeriodsApart * period[value - 1]) return false;
  }
  return true;
}

bool firstPeriodRange(const FrameTemplate& frame, double* lo_us, double* hi_us) {
  const std::vector<Step>& steps = frame.steps;
  if (steps.empty()) return false;
  const Step& first = steps[0];
  if (first.kind == StepKind::kField) {
    const Coding& coding = frame.coding[first.coding];
    if (!isMarkSpaceCoding(coding)) return false;
    *lo_us = shortestPeriodUs(coding);
    *hi_us = *lo_us;
    for (int value = 0; value < coding.symbol_count; ++value) {
      *hi_us = std::max(*hi_us, coding.us[value][0] - coding.us[value][1]);
    }
    return true;
  }
  if (first.kind != StepKind::kDuration || first.us <= 0 || steps.size() < 2) return false;
  const Step& second = steps[1];
  if (second.kind != StepKind::kDuration || second.us >= 0) return false;
  if (steps.size() > 2 && steps[2].kind == StepKind::kDuration && steps[2].us < 0) return false;
  *lo_us = first.us - second.us;
  *hi_us = *lo_us;
  return true;
}

bool readsByPeriods(const FrameTemplate& frame) {
  if (frame.states != nullptr) return false;  // read symbol by symbol in their states only
  for (const Step& step : frame.steps) {
    if (step.kind != StepKind::kField) continue;
    const Coding& coding = frame.coding[step.coding];
    if (!isMarkSpaceCoding(coding) || !periodsDiffer(coding)) return false;
  }
  return true;
}

namespace {

constexpr int kSearchBudget = 4000;  // segments laid per frame attempt, against pathological input
// Bi-phase half-bits can be read two ways where tolerances overlap; the reading whose timing
// fits best wins, and one fitting this well (2% rms) ends the search.
constexpr double kGoodResidual = 0.0004;

// In a frame of a fine coding a space outside the symbols (a lead-in's) is judged with its
// mark too, within the coding's window or this share of their sum.
constexpr float kFinePeriodShare = 0.05f;
constexpr double kFineGapSpaces = 4;  // a space this many times the longest symbol space is a gap

// Marks of any length (MarkReading::kAnyMarks): each at most this share of the coding's shortest
// period, the symbols' marks alike (the longest at most kAlikeRatio times the shortest and
// kAlikeSlackUs more), the periods' mean scale within the fit's range.
constexpr double kAnyMarkShare = 0.8;
constexpr double kAlikeRatio = 1.3;
constexpr double kAlikeSlackUs = 120;

// A pulse-width frame's last bit, read by its mark alone (its space is the lead-out): clearly
// longer or shorter than the other marks by this share of the symbols' difference in mark.
constexpr double kLastMarkShare = 0.25;

constexpr int8_t kNotLoose = 0, kLooseDuration = 1, kLooseSymbol = 2;

// Whether the frame opens with a mark longer than any of its coding's symbols (a lead-in).
bool opensWithLongerMark(const FrameTemplate& frame) {
  if (frame.steps.empty() || frame.steps[0].kind != StepKind::kDuration) return false;
  double longest = 0;
  for (int value = 0; value < frame.coding[0].symbol_count; ++value) {
    longest = std::max(longest, frame.coding[0].us[value][0]);
  }
  return frame.steps[0].us > longest;
}

// The longest mark read with marks of any length.
double anyMarkLongestUs(const FrameTemplate& frame) {
  return kAnyMarkShare * shortestPeriodUs(frame.coding[0]);
}

// Where the reading stands: the observed duration `pos` and the nominal µs laid onto it so far.
// Copied at every branch of the search: kept small.
struct Cursor {
  double laid_us = 0;
  double elapsed_us = 0;  // nominal µs since the frame's start
  int pos = 0;
  uint32_t pending = 0;  // bits of the last symbol that belong to the next field
  float fine_us = 0;     // the open run is a space of a fine coding's frame, judged with its
                         // mark: their sum within fine_us (or fine_share of it)
  float mark_us = 0;     // nominal and observed minus nominal µs of the last mark closed
  float mark_excess_us = 0;
  int8_t pending_bits = 0;
  int8_t lean = kLeanNone;  // the way the durations so far lean (timing.h)
  bool open = false;        // some segment lies on duration pos
  bool lead_out = false;    // the open run holds the lead-out
  bool started = false;     // a segment has been laid
  bool missing = false;     // the lead-out at a part's end is missing
  bool fine_share = false;  // the open run is a space outside the symbols (kFinePeriodShare)
  // The open run is read by its period: kNotLoose, kLooseDuration (a duration outside the
  // symbols), or kLooseSymbol + v (the mark or space of a symbol of value v).
  int8_t loose = 0;
  uint8_t coding_state = 0;  // the state the next symbol stands in (a coding of states; 0 first)
  TimingFit fit;
};

struct Search {
  const BurstStream& stream;  // with its durations laid out (stream.us set)
  const FrameTemplate& frame;
  FieldCheck check;
  int length;
  int budget;
  FrameMatch* match;
  bool fine;  // the frame's coding is a fine one: spaces are judged with their marks
  // Reading a pulse-width coding by the bit period: a symbol's mark may lie anywhere from the
  // shortest to the longest symbol mark (loose_lo..loose_hi), its space is judged with it.
  bool by_period;
  double loose_lo = 0, loose_hi = 0;
  bool any_marks = false;     // MarkReading::kAnyMarks: every duration laid so
  int start = 0;              // the frame's first duration
  bool opens_longer = false;  // the frame opens with a mark longer than any symbol's (a lead-in)
  // The last bit of a pulse-width frame read by its periods, on the path the search is on, was
  // read as 0 for its mark told nothing (lastBitByMark).
  bool last_bit_unknown = false;
  bool direct = true;  // symbols the durations leave only one reading are read without the search
  bool other_reading = false;  // by_period or any_marks, so that a nominal reading tests once
  // The stream's durations that end a part (isPartEnd), -1 where there is none: the last of
  // the once part and of each copy of the repeat part.
  int part_end[3] = {-1, -1, -1};
  bool found = false;
  double best_residual = 0;
};

// isPartEnd of the search's stream, from the ends found once.
inline bool isPartEnd(const Search& s, int i) {
  return i == s.part_end[0] || i == s.part_end[1] || i == s.part_end[2];
}

// The durations isPartEnd(stream, i) holds for, 0 <= i < streamLength(stream): the once part's
// last, and the last of each of the repeat part's two copies.
void findPartEnds(const BurstStream& stream, int* part_end) {
  const int once_end = 2 * stream.once_pairs;
  part_end[0] = once_end - 1;
  if (stream.repeat_pairs == 0) return;
  const int part = 2 * stream.repeat_pairs;
  part_end[1] = once_end + part - 1;
  part_end[2] = once_end + 2 * part - 1;
}

// Whether a duration, not of a fine coding's space, fits `laid_us` leaning the way the frame's
// others lean (`lean`, updated).
inline bool leanFits(double laid_us, double observed, bool mark, int8_t* lean) {
  const Lean this_lean = leanOf(laid_us, observed, mark);
  if (this_lean == kLeanNone) return true;
  if (this_lean == kLeanNoFit || this_lean * *lean < 0) return false;
  *lean = this_lean;
  return true;
}

// leanFits against a window worked out before.
inline bool leanFitsIn(const LeanWindow& window, double observed, bool mark, int8_t* lean) {
  const Lean this_lean = leanIn(window, observed, mark);
  if (this_lean == kLeanNone) return true;
  if (this_lean == kLeanNoFit || this_lean * *lean < 0) return false;
  *lean = this_lean;
  return true;
}

// Whether the open run, not a lead-out, fits the duration it lies on. In a fine coding's frame
// a space is judged with the mark before it, as the period they make (within fine_us, or for a
// space outside the symbols a share of that period).
// Elsewhere a duration must lean the way the frame's others lean (`lean`, updated).
inline bool runFits(const Cursor& c, double observed, bool mark, int8_t* lean) {
  if (c.fine_us > 0 && !mark) {
    const double share = c.fine_share ? kFinePeriodShare * (c.laid_us + c.mark_us) : 0;
    return std::fabs(observed - c.laid_us + c.mark_excess_us) <= std::max<double>(c.fine_us, share);
  }
  return leanFits(c.laid_us, observed, mark, lean);
}

// The observed marks of a frame read by its periods, from its start to stream index `end`
// (exclusive), a lead-in's mark left out: their range and mean.
struct MarkSpread {
  double min_us = 0, max_us = 0, sum_us = 0;
  int count = 0;
};

MarkSpread symbolMarks(const Search& s, int end) {
  MarkSpread m;
  for (int i = s.start + (s.opens_longer ? 2 : 0); i < end && i < s.length; i += 2) {
    const double us = s.stream.us[i];
    m.min_us = m.count == 0 ? us : std::min(m.min_us, us);
    m.max_us = m.count == 0 ? us : std::max(m.max_us, us);
    m.sum_us += us;
    ++m.count;
  }
  return m;
}

bool closeRun(const Search& s, Cursor* c) {
  const double observed = s.stream.us[c->pos];
  const bool mark = isMarkIndex(c->pos);
  bool fits = false;
  if (c->lead_out) {
    const bool at_end = isPartEnd(s, c->pos);
    fits = leadOutFits(c->laid_us, observed, at_end, s.frame.longest_symbol_space_us);
    if (at_end && observed <= kMissingUs) c->missing = true;
  } else if (c->loose != kNotLoose) {  // read by its period: not one of the frame's durations
    if (mark) {
      fits = (observed >= s.loose_lo && observed <= s.loose_hi) ||
             (c->loose == kLooseDuration && observed >= shortestFit(c->laid_us, true) &&
              observed <= longestFit(c->laid_us, true));
      c->mark_us = static_cast<float>(c->laid_us);
      c->mark_excess_us = static_cast<float>(observed - c->laid_us);
    } else {
      // A symbol's period within the jitter of its length; a lead-in's, long and of two long
      // durations whose jitter partly cancels, within half that share.
      const double period = c->mark_us + c->laid_us;
      const double share = c->loose >= kLooseSymbol || !s.any_marks ? kJitter : kJitter / 2;
      fits = std::fabs(observed - c->laid_us + c->mark_excess_us) <= share * period + kSlackUs;
      if (s.any_marks) {  // the periods fit one scale and one offset
        addWeighted(&c->fit, period, 1.0 / period, observed + c->mark_us + c->mark_excess_us);
      }
    }
  } else {
    fits = runFits(*c, observed, mark, &c->lean);
    if (s.fine && mark) {
      c->mark_us = static_cast<float>(c->laid_us);
      c->mark_excess_us = static_cast<float>(observed - c->laid_us);
    }
    addToFit(&c->fit, c->laid_us, observed, mark);
  }
  ++c->pos;
  c->open = false;
  return fits;
}

// Whether the open run still fits in its observed duration. A run that ends a part may yet
// take in a lead-out, which such a gap accepts at any length.
inline bool mayGrow(const Search& s, const Cursor& c) {
  const bool mark = isMarkIndex(c.pos);
  const double low = c.loose == kNotLoose ? shortestFit(c.laid_us, mark) : mark ? s.loose_lo : 0.0;
  return s.stream.us[c.pos] >= low || isPartEnd(s, c.pos);
}

// Lays one signed segment onto the durations; `fine_us` and `fine_share` give the period
// window of a space in a frame of a fine coding.
bool lay(Search* s, Cursor* c, double us, bool lead_out, float fine_us = 0, bool fine_share = false,
         bool loose = false) {
  if (--s->budget < 0) return false;
  const bool mark = us > 0;
  const double length = mark ? us : -us;
  c->elapsed_us += length;
  if (c->open && isMarkIndex(c->pos) == mark) {
    c->laid_us += length;
    c->lead_out = c->lead_out || lead_out;
    // Spaces of a level coding's symbols that merge stay judged as a period (level_runs.h).
    if (fine_us == 0) c->fine_us = 0;
    return c->lead_out || mayGrow(*s, *c);
  }
  if (c->open && !closeRun(*s, c)) return false;
  if (c->pos >= s->length) return false;
  if (isMarkIndex(c->pos) != mark) return !c->started && !mark;  // a frame's leading space
  c->open = true;
  c->started = true;
  c->laid_us = length;
  c->lead_out = lead_out;
  c->fine_us = fine_us;
  c->fine_share = fine_share;
  // A symbol's space keeps its mark's value.
  c->loose = !loose ? kNotLoose : !mark && c->loose >= kLooseSymbol ? c->loose : kLooseDuration;
  return lead_out || mayGrow(*s, *c);
}

// closeRun and lay for the linear reading, whose runs are never of a fine coding nor read by
// period: the same tests without the branches for those.
[[gnu::always_inline]] inline bool closeLinearRun(const Search& s, Cursor* c) {
  const double observed = s.stream.us[c->pos];
  const bool mark = isMarkIndex(c->pos);
  bool fits = false;
  if (c->lead_out) {
    const bool at_end = isPartEnd(s, c->pos);
    fits = leadOutFits(c->laid_us, observed, at_end, s.frame.longest_symbol_space_us);
    if (at_end && observed <= kMissingUs) c->missing = true;
  } else {
    fits = leanFits(c->laid_us, observed, mark, &c->lean);
    addToFit(&c->fit, c->laid_us, observed, mark);
  }
  ++c->pos;
  c->open = false;
  return fits;
}

[[gnu::always_inline]] inline bool layLinear(Search* s, Cursor* c, double us, bool lead_out) {
  if (--s->budget < 0) return false;
  const bool mark = us > 0;
  const double length = mark ? us : -us;
  c->elapsed_us += length;
  if (c->open && isMarkIndex(c->pos) == mark) {
    c->laid_us += length;
    c->lead_out = c->lead_out || lead_out;
    return c->lead_out || s->stream.us[c->pos] >= shortestFit(c->laid_us, mark) ||
           isPartEnd(*s, c->pos);
  }
  if (c->open && !closeLinearRun(*s, c)) return false;
  if (c->pos >= s->length) return false;
  if (isMarkIndex(c->pos) != mark) return !c->started && !mark;  // a frame's leading space
  c->open = true;
  c->started = true;
  c->laid_us = length;
  c->lead_out = lead_out;
  return lead_out || s->stream.us[c->pos] >= shortestFit(length, mark) || isPartEnd(*s, c->pos);
}

// The window of a period-read symbol's mark plus space around their nominal sum.
float periodWindowUs(const Coding& coding, int value) {
  return static_cast<float>(kJitter * (coding.us[value][0] - coding.us[value][1]) + kSlackUs);
}

// The low `width` bits of `bits` in reverse order (bits above them dropped).
uint32_t reverseBits(uint32_t bits, int width) {
  if (width <= 0) return 0;
  uint32_t x = bits;
  x = ((x >> 1) & 0x55555555u) | ((x & 0x55555555u) << 1);
  x = ((x >> 2) & 0x33333333u) | ((x & 0x33333333u) << 2);
  x = ((x >> 4) & 0x0f0f0f0fu) | ((x & 0x0f0f0f0fu) << 4);
  x = ((x >> 8) & 0x00ff00ffu) | ((x & 0x00ff00ffu) << 8);
  x = (x >> 16) | (x << 16);
  return width >= 32 ? x : x >> (32 - width);
}

// The field value of `width` bits as sent (first bit sent in bit width-1 of `sent`).
[[gnu::always_inline]] inline uint32_t fieldBits(const Step& step, uint32_t sent, int width) {
  uint32_t bits = step.msb ? sent : reverseBits(sent, width);
  if (step.complement) bits = ~bits;
  return width >= 32 ? bits : bits & ((1u << width) - 1u);
}

bool matchStep(Search* s, std::size_t index, Cursor c, const Fields& fields);

// The bits a field step sends for `value`, the first sent in bit width-1 (fieldBits reversed).
uint32_t sentForm(const Step& step, uint32_t value) {
  const uint32_t mask = step.width >= 32 ? ~0u : (1u << step.width) - 1u;
  const uint32_t bits = (step.complement ? ~value : value) & mask;
  return step.msb ? bits : reverseBits(bits, step.width);
}

// The field gets `bits` (of `width`); the reading goes on with the next step.
bool takeField(Search* s, std::size_t index, const Cursor& c, const Fields& fields, uint32_t bits,
               int width) {
  const Step& step = s->frame.steps[index];
  if (step.letter == 0) return bits == step.constant && matchStep(s, index + 1, c, fields);
  Fields next = fields;
  if (step.width_letter != 0 &&
      !mergeField(&next, step.width_letter, static_cast<uint32_t>(width), 32, 0)) {
    return false;
  }
  return mergeField(&next, step.letter, bits, width, step.shift) &&
         matchStep(s, index + 1, c, next);
}

// The field takes the first `width` of the `have` bits read; the rest go to the next field.
bool finishField(Search* s, std::size_t index, const Cursor& c, const Fields& fields, uint64_t sent,
                 int have, int width) {
  const int rest = have - width;
  const uint32_t bits =
      fieldBits(s->frame.steps[index], static_cast<uint32_t>(sent >> rest), width);
  if (rest == 0) return takeField(s, index, c, fields, bits, width);
  Cursor next = c;
  next.pending_bits = static_cast<int8_t>(rest);
  next.pending = static_cast<uint32_t>(sent & ((uint64_t{1} << rest) - 1u));
  return takeField(s, index, next, fields, bits, width);
}

// Before the next symbol of a field: when every symbol begins with a mark and a space is open,
// the next symbol's first segment closes that space whatever its value, the same way for each
// value. It is closed here once, for all values; a space that cannot fit makes each value fail
// at that one segment, and answers so at once, the budget charged for those segments as if
// they had been laid.
bool closeSpaceBeforeSymbol(Search* s, const Coding& coding, Cursor* c) {
  if (!c->open || isMarkIndex(c->pos) || c->lead_out || !coding.marks_first) {
    return true;
  }
  if (closeRun(*s, c)) return true;
  s->budget -= coding.symbol_count;
  return false;
}

// How the search's reading of one value of a mark-and-space symbol ends, the durations after
// it aside: its mark does not fit (one segment laid), its space does not (two), its space does
// not close (two, and the next symbol's values charged as it fails them all), or it reads.
enum class PairReading : uint8_t { kMarkFails, kSpaceFails, kCloseFails, kReads };

// The reading of symbol `value` at the mark `pos`, `lean` updated where it reads. The same
// tests the search makes when it lays the value's segments and closes them.
// Inlined into both readers: a call per symbol value costs more than the test itself.
[[gnu::always_inline]] inline PairReading readPairWithSpace(const Search& s, const Coding& coding,
                                                            int value, int pos, int8_t* lean,
                                                            double shortest_space_us,
                                                            const LeanWindow& space_window) {
  if (pos >= s.length) return PairReading::kMarkFails;
  const double mark = s.stream.us[pos];
  if (!(mark >= coding.shortest_mark_us[value]) && !isPartEnd(s, pos)) {
    return PairReading::kMarkFails;
  }
  int8_t l = *lean;
  if (!leanFitsIn(coding.mark_window[value], mark, true, &l) || pos + 1 >= s.length) {
    return PairReading::kSpaceFails;
  }
  const double space = s.stream.us[pos + 1];
  if (!(space >= shortest_space_us) && !isPartEnd(s, pos + 1)) return PairReading::kSpaceFails;
  if (!leanFitsIn(space_window, space, false, &l)) return PairReading::kCloseFails;
  *lean = l;
  return PairReading::kReads;
}

// readPairWithSpace against the symbol's own space.
[[gnu::always_inline]] inline PairReading readPair(const Search& s, const Coding& coding, int value,
                                                   int pos, int8_t* lean) {
  return readPairWithSpace(s, coding, value, pos, lean, coding.shortest_space_us[value],
                           coding.space_window[value]);
}

// Charges the budget for a value the search reads to `how` and then leaves; false where the
// budget runs out on the way, which gives up the symbol and every one before it.
bool chargeFailed(Search* s, PairReading how, int symbol_count) {
  if (--s->budget < 0) return false;
  if (how == PairReading::kMarkFails) return true;
  if (--s->budget < 0) return false;
  if (how == PairReading::kSpaceFails) return true;
  s->budget -= symbol_count;
  return s->budget >= 0;
}

constexpr int kMaxDirectSymbols = 64;

// Symbols of a field read directly, before the search takes over: the value each read and how
// the search fails the values after it (two bits a value), charged where it would go back.
struct DirectRun {
  int depth = 0;
  int8_t chosen[kMaxDirectSymbols];
  uint32_t later[kMaxDirectSymbols];
};

// addWeighted for a duration of a symbol of a pairs coding: its nominal length is positive and
// the square of its weight worked out before.
[[gnu::always_inline]] inline void addSymbolDuration(TimingFit* fit, double nominal_us, double u,
                                                     double uu, double observed_us) {
  const double r = observed_us / nominal_us;
  ++fit->n;
  fit->sum_u += u;
  fit->sum_uu += uu;
  fit->sum_r += r;
  fit->sum_ru += r * u;
  fit->sum_rr += r * r;
}

// Reads the symbols of a field of a mark-and-space coding directly while each pair of durations
// fits exactly one symbol, the field's last symbol and any other left to the search; `c`,
// `sent` and `have` move past them. The same reading as the search's, the budget charged
// alike: the values before the one that reads on the way (false where the budget runs out
// there), those after it by chargeLater, only where the rest of the frame fails.
bool readPairs(Search* s, const Step& step, const Coding& coding, Cursor* c, uint64_t* sent,
               int* have, DirectRun* run) {
  const int bits = coding.bits_per_symbol;
  while (*have + bits < step.min_width && run->depth < kMaxDirectSymbols && !c->open &&
         isMarkIndex(c->pos)) {
    PairReading how[kMaxSymbols];
    int8_t reads_lean = c->lean;
    int value = -1;
    bool unique = true;
    for (int v = 0; v < coding.symbol_count; ++v) {
      int8_t lean = c->lean;
      how[v] = readPair(*s, coding, v, c->pos, &lean);
      if (how[v] != PairReading::kReads) continue;
      unique = value < 0;
      value = v;
      reads_lean = lean;
    }
    if (value < 0 || !unique) break;
    for (int v = 0; v < value; ++v) {
      if (!chargeFailed(s, how[v], coding.symbol_count)) return false;
    }
    if (--s->budget < 0 || --s->budget < 0) return false;  // the value's two segments
    const double mark_us = coding.us[value][0], space_us = -coding.us[value][1];
    c->elapsed_us += mark_us;
    c->elapsed_us += space_us;
    addSymbolDuration(&c->fit, mark_us, coding.mark_weight[value], coding.mark_weight_sq[value],
                      s->stream.us[c->pos]);
    addSymbolDuration(&c->fit, space_us, coding.space_weight[value], coding.space_weight_sq[value],
                      s->stream.us[c->pos + 1]);
    c->pos += 2;
    c->lean = reads_lean;
    c->started = true;
    c->laid_us = space_us;
    c->lead_out = false;
    c->fine_us = 0;
    c->fine_share = false;
    c->loose = kNotLoose;
    uint32_t later = 0;
    for (int v = value + 1; v < coding.symbol_count; ++v) {
      later |= static_cast<uint32_t>(how[v]) << (2 * v);
    }
    run->chosen[run->depth] = static_cast<int8_t>(value);
    run->later[run->depth] = later;
    ++run->depth;
    *sent = (*sent << bits) | static_cast<uint64_t>(value);
    *have += bits;
  }
  return true;
}

// Charges the values after each directly read one, the last read first, as the search tries
// them when the reading after them fails.
void chargeLater(Search* s, const Coding& coding, const DirectRun& run) {
  for (int depth = run.depth - 1; depth >= 0; --depth) {
    if (s->budget < 0) return;
    for (int v = run.chosen[depth] + 1; v < coding.symbol_count; ++v) {
      const auto how = static_cast<PairReading>((run.later[depth] >> (2 * v)) & 3u);
      if (!chargeFailed(s, how, coding.symbol_count)) return;
    }
  }
}

// Reads symbols until the field has its bits; a field of variable width (X:L) tries each
// width its range allows, the fewest first.
// Whether the space of field step `index`'s last symbol lies on one duration with the lead-out.
bool isLeadOutAfter(const FrameTemplate& frame, std::size_t index) {
  const std::size_t next = afterSpaces(frame, index);
  return next < frame.steps.size() && frame.steps[next].kind == StepKind::kLeadOut;
}

// The value of a pulse-width frame's last bit told by its mark at c.pos (the search reads its
// space as the lead-out): where the frame's other marks fall in two groups, the value of the
// group nearer; where they are alike, the longer or shorter value where the mark is clearly
// longer or shorter than they, else 0 with `unknown` set. -1 where no mark came before.
int lastBitByMark(const Search& s, const Coding& coding, const Cursor& c, bool* unknown) {
  const MarkSpread others = symbolMarks(s, c.pos);
  if (others.count == 0 || c.pos >= s.length) return -1;
  const double mark = s.stream.us[c.pos];
  const double margin = kLastMarkShare * std::fabs(coding.us[1][0] - coding.us[0][0]);
  const int longer = coding.us[1][0] > coding.us[0][0] ? 1 : 0;
  if (others.max_us - others.min_us > 2 * margin) {
    return mark > (others.min_us + others.max_us) / 2 ? longer : 1 - longer;
  }
  const double mean = others.sum_us / others.count;
  if (mark > mean + margin) return longer;
  if (mark < mean - margin) return 1 - longer;
  *unknown = true;
  return 0;
}

bool matchSymbols(Search* s, std::size_t index, uint64_t sent, int have, const Cursor& c,
                  const Fields& fields);

// Where the field holds bits enough: a field of a fixed width ends here, and one of a width read
// from the code ends here or takes more symbols up to its widest. True where the symbols end
// with the field, `*read` saying whether the frame then reads.
inline bool fieldEndsHere(Search* s, std::size_t index, const Cursor& c, const Fields& fields,
                          uint64_t sent, int have, bool* read) {
  const Step& step = s->frame.steps[index];
  if (have < step.min_width) return false;
  if (step.width_letter == 0) {
    *read = finishField(s, index, c, fields, sent, have, step.width);
    return true;
  }
  *read = finishField(s, index, c, fields, sent, have, have);
  return *read || s->budget < 0 || have >= step.width;
}

// matchSymbols for a field's next symbol read by its period, at the mark `before` stands on: each
// value's mark laid loose and its space judged with it; a pulse-width frame's last bit, whose
// space is the lead-out, told by its mark alone.
bool matchSymbolByPeriod(Search* s, std::size_t index, uint64_t sent, int have,
                         const Cursor& before, const Fields& fields) {
  const Step& step = s->frame.steps[index];
  const Coding& coding = s->frame.coding[step.coding];
  const bool last_by_mark = isPulseWidth(coding) && have + coding.bits_per_symbol >= step.width &&
                            isLeadOutAfter(s->frame, index);
  bool last_unknown = false;
  const int only_value = last_by_mark ? lastBitByMark(*s, coding, before, &last_unknown) : -1;
  for (int value = 0; value < coding.symbol_count; ++value) {
    if (only_value >= 0 && value != only_value) continue;
    if (last_by_mark) s->last_bit_unknown = last_unknown;
    Cursor next = before;
    bool laid = lay(s, &next, coding.us[value][0], false, 0, false, true);
    next.loose = static_cast<int8_t>(kLooseSymbol + value);
    laid = laid &&
           lay(s, &next, coding.us[value][1], false, periodWindowUs(coding, value), false, true);
    const uint64_t more = (sent << coding.bits_per_symbol) | static_cast<uint64_t>(value);
    if (laid && matchSymbols(s, index, more, have + coding.bits_per_symbol, next, fields)) {
      return true;
    }
    if (s->budget < 0) return false;
  }
  return false;
}

// matchSymbols for a frame of a coding of states (coding_states.h): each symbol read with the
// coding of the state it stands in, by the search alone.
[[gnu::noinline]] bool matchSymbolsInStates(Search* s, std::size_t index, uint64_t sent, int have,
                                            const Cursor& c, const Fields& fields) {
  const CodingStates& states = *s->frame.states;
  const Coding& coding = states.coding[c.coding_state];
  bool read = false;
  if (fieldEndsHere(s, index, c, fields, sent, have, &read)) return read;
  Cursor before = c;
  if (!closeSpaceBeforeSymbol(s, coding, &before)) return false;
  for (int value = 0; value < coding.symbol_count; ++value) {
    Cursor next = before;
    bool laid = true;
    for (int k = 0; laid && k < coding.length[value]; ++k) {
      laid = lay(s, &next, coding.us[value][k], false);
    }
    next.coding_state = states.next[c.coding_state][value];
    const uint64_t more = (sent << coding.bits_per_symbol) | static_cast<uint64_t>(value);
    if (laid && matchSymbolsInStates(s, index, more, have + coding.bits_per_symbol, next, fields)) {
      return true;
    }
    if (s->budget < 0) return false;
  }
  return false;
}

bool matchSymbols(Search* s, std::size_t index, uint64_t sent, int have, const Cursor& c,
                  const Fields& fields) {
  const Step& step = s->frame.steps[index];
  const Coding& coding = s->frame.coding[step.coding];
  bool read = false;
  if (fieldEndsHere(s, index, c, fields, sent, have, &read)) return read;
  Cursor before = c;
  if (!closeSpaceBeforeSymbol(s, coding, &before)) return false;
  if (s->other_reading && (s->any_marks || (s->by_period && isPulseWidth(coding)))) {
    return matchSymbolByPeriod(s, index, sent, have, before, fields);
  }
  DirectRun run;
  if (s->direct && coding.pairs && !s->fine &&
      !readPairs(s, step, coding, &before, &sent, &have, &run)) {
    return false;
  }
  const float fine = static_cast<float>(coding.fine_space_us);
  for (int value = 0; value < coding.symbol_count; ++value) {
    Cursor next = before;
    bool laid = true;
    for (int k = 0; laid && k < coding.length[value]; ++k) {
      laid = lay(s, &next, coding.us[value][k], false, fine);
    }
    const uint64_t more = (sent << coding.bits_per_symbol) | static_cast<uint64_t>(value);
    if (laid && matchSymbols(s, index, more, have + coding.bits_per_symbol, next, fields)) {
      return true;
    }
    if (s->budget < 0) return false;
  }
  chargeLater(s, coding, run);
  return false;
}

// The linear reading: a frame whose symbols each fit one value only is read step by step, without
// the search. Where every symbol leaves one reading, the search can follow one path only (every
// other value fails at its own durations), so the linear reading finds what the search finds: the
// same match, or none. A symbol with two readings sends the frame back to the search. The budget
// need not be kept: frames whose search could spend it before the end are left to the search.
enum class LinearReading : uint8_t { kRead, kFails, kAmbiguous };

// readPair for a symbol whose space takes in the template's spaces `extra` (count `extras`)
// after it: the nominal space is their sum, added up as the search lays them.
PairReading readMergedPair(const Search& s, const Coding& coding, int value, int pos,
                           const Step* extra, int extras, int8_t* lean, double* space_us) {
  double laid = -coding.us[value][1];
  for (int k = 0; k < extras; ++k) laid += -extra[k].us;
  *space_us = laid;
  return readPairWithSpace(s, coding, value, pos, lean, shortestFit(laid, false), leanWindow(laid));
}

// Moves the cursor past symbol `value` read at c->pos, its nominal space `space_us` (with the
// template spaces it took in, `extras` of them), `lean` the way its durations left the frame.
[[gnu::always_inline]] inline void takeSymbol(Search* s, const Coding& coding, int value,
                                              const Step* extra, int extras, double space_us,
                                              int8_t lean, Cursor* c) {
  const double mark_us = coding.us[value][0];
  c->elapsed_us += mark_us;
  c->elapsed_us += -coding.us[value][1];
  for (int k = 0; k < extras; ++k) c->elapsed_us += -extra[k].us;
  addSymbolDuration(&c->fit, mark_us, coding.mark_weight[value], coding.mark_weight_sq[value],
                    s->stream.us[c->pos]);
  if (extras == 0) {  // the symbol's own space
    addSymbolDuration(&c->fit, space_us, coding.space_weight[value], coding.space_weight_sq[value],
                      s->stream.us[c->pos + 1]);
  } else {
    addToFit(&c->fit, space_us, s->stream.us[c->pos + 1], false);
  }
  c->pos += 2;
  c->lean = lean;
  c->started = true;
  c->laid_us = space_us;
}

// readInnerSymbol for a coding whose symbols share their mark: the mark is judged once for all
// values (readPair judges it alike for each), then the space for each value.
[[gnu::always_inline]] inline LinearReading readPulseDistanceSymbol(Search* s, const Coding& coding,
                                                                    Cursor* c, int* value) {
  const int pos = c->pos;
  if (pos >= s->length) return LinearReading::kFails;
  const double mark = s->stream.us[pos];
  if (!(mark >= coding.shortest_mark_us[0]) && !isPartEnd(*s, pos)) {
    return LinearReading::kFails;
  }
  int8_t mark_lean = c->lean;
  if (!leanFitsIn(coding.mark_window[0], mark, true, &mark_lean) || pos + 1 >= s->length) {
    return LinearReading::kFails;
  }
  const double space = s->stream.us[pos + 1];
  int chosen = -1;
  int8_t reads_lean = mark_lean;
  for (int v = 0; v < coding.symbol_count; ++v) {
    if (!(space >= coding.shortest_space_us[v]) && !isPartEnd(*s, pos + 1)) continue;
    int8_t lean = mark_lean;
    if (!leanFitsIn(coding.space_window[v], space, false, &lean)) continue;
    if (chosen >= 0) return LinearReading::kAmbiguous;
    chosen = v;
    reads_lean = lean;
    // No other value's window reaches a space inside this one's (a stream's durations are
    // stored whole numbers, never NaN, which would fit every window).
    if (coding.spaces_apart) break;
  }
  if (chosen < 0) return LinearReading::kFails;
  takeSymbol(s, coding, chosen, nullptr, 0, -coding.us[chosen][1], reads_lean, c);
  *value = chosen;
  return LinearReading::kRead;
}

// The first `symbols` symbols of a field of a common pulse-distance coding (frame_template.h),
// each with its space closed by the next mark, read while each is of the common case, from
// symbol `k` on: the reading readPulseDistanceSymbol makes of such a symbol (no lean, no other
// value's window reaching the space), with the same sums in the same order, held in locals.
// Stops after them or at the first symbol outside that case, for readPulseDistanceSymbol to
// judge; the symbols read, or -1 where a constant's bit is sent otherwise.
[[gnu::always_inline]] inline int readCommonPulseDistance(const Search& s, const Coding& coding,
                                                          const Step& step, uint32_t constant_sent,
                                                          int k, int symbols, Cursor* c,
                                                          uint32_t* sent) {
  const double* us = s.stream.us;
  int pos = c->pos;
  double elapsed = c->elapsed_us;
  // The timing sums in scalars of their own, which the compiler keeps in registers; the mark's
  // nominal length and weights are every value's (same_marks).
  int n = c->fit.n;
  double sum_u = c->fit.sum_u, sum_uu = c->fit.sum_uu, sum_r = c->fit.sum_r;
  double sum_ru = c->fit.sum_ru, sum_rr = c->fit.sum_rr;
  const double mark_us = coding.us[0][0];
  const double mark_u = coding.mark_weight[0], mark_uu = coding.mark_weight_sq[0];
  double laid = c->laid_us;
  uint32_t bits = *sent;
  const int first = k;
  for (; k < symbols; ++k) {
    if (pos + 1 >= s.length) break;
    const double mark = us[pos], space = us[pos + 1];
    if (!(mark >= coding.common_mark_low_us && mark <= coding.common_mark_high_us)) break;
    const int value =
        space > coding.common_split_us ? 1 - coding.common_lower : coding.common_lower;
    if (!(space >= coding.common_space_low_us[value] &&
          space <= coding.common_space_high_us[value])) {
      break;
    }
    const double space_us = -coding.us[value][1];
    const double space_u = coding.space_weight[value], space_uu = coding.space_weight_sq[value];
    elapsed += mark_us;
    elapsed += space_us;
    const double r_mark = mark / mark_us;  // addSymbolDuration's sums, in its order
    ++n;
    sum_u += mark_u;
    sum_uu += mark_uu;
    sum_r += r_mark;
    sum_ru += r_mark * mark_u;
    sum_rr += r_mark * r_mark;
    const double r_space = space / space_us;
    ++n;
    sum_u += space_u;
    sum_uu += space_uu;
    sum_r += r_space;
    sum_ru += r_space * space_u;
    sum_rr += r_space * r_space;
    pos += 2;
    laid = space_us;
    bits = (bits << 1) | static_cast<uint32_t>(value);
    if (step.letter == 0 && bits != constant_sent >> (step.width - 1 - k)) return -1;
  }
  if (k > first) {
    c->pos = pos;
    c->elapsed_us = elapsed;
    c->fit.n = n;
    c->fit.sum_u = sum_u;
    c->fit.sum_uu = sum_uu;
    c->fit.sum_r = sum_r;
    c->fit.sum_ru = sum_ru;
    c->fit.sum_rr = sum_rr;
    c->laid_us = laid;
    c->started = true;
    *sent = bits;
  }
  return k;
}

// Reads one symbol at the mark c->pos whose space the next symbol's mark closes; its value
// into `value`.
[[gnu::always_inline]] inline LinearReading readInnerSymbol(Search* s, const Coding& coding,
                                                            Cursor* c, int* value) {
  if (coding.same_marks) return readPulseDistanceSymbol(s, coding, c, value);
  int chosen = -1;
  int8_t reads_lean = c->lean;
  for (int v = 0; v < coding.symbol_count; ++v) {
    int8_t lean = c->lean;
    if (readPair(*s, coding, v, c->pos, &lean) != PairReading::kReads) continue;
    if (chosen >= 0) return LinearReading::kAmbiguous;
    chosen = v;
    reads_lean = lean;
  }
  if (chosen < 0) return LinearReading::kFails;
  takeSymbol(s, coding, chosen, nullptr, 0, -coding.us[chosen][1], reads_lean, c);
  *value = chosen;
  return LinearReading::kRead;
}

// Reads a field's last symbol at the mark c->pos, its space taking in `extras` template spaces;
// its value into `value`.
[[gnu::always_inline]] inline LinearReading readLastSymbol(Search* s, const Coding& coding,
                                                           const Step* extra, int extras, Cursor* c,
                                                           int* value) {
  if (extras == 0) return readInnerSymbol(s, coding, c, value);
  int chosen = -1;
  int8_t reads_lean = c->lean;
  double space_us = 0;
  for (int v = 0; v < coding.symbol_count; ++v) {
    int8_t lean = c->lean;
    double laid = 0;
    if (readMergedPair(*s, coding, v, c->pos, extra, extras, &lean, &laid) != PairReading::kReads) {
      continue;
    }
    if (chosen >= 0) return LinearReading::kAmbiguous;
    chosen = v;
    reads_lean = lean;
    space_us = laid;
  }
  if (chosen < 0) return LinearReading::kFails;
  takeSymbol(s, coding, chosen, extra, extras, space_us, reads_lean, c);
  *value = chosen;
  return LinearReading::kRead;
}

// Reads the frame's last symbol at the mark c->pos, whose space lies on one duration with the
// frame's gap (`lead_out`, the last step): a value reads where its mark fits and its space
// with the gap fits as a lead-out, as the search finds at the frame's end. The cursor is left
// with the gap open, for the frame's end to close.
[[gnu::always_inline]] inline LinearReading readSymbolBeforeLeadOut(Search* s, const Coding& coding,
                                                                    const Step& lead_out, Cursor* c,
                                                                    int* value) {
  const int pos = c->pos;
  if (pos + 1 >= s->length) return LinearReading::kFails;
  const double mark = s->stream.us[pos], space = s->stream.us[pos + 1];
  const bool space_ends_part = isPartEnd(*s, pos + 1);
  int chosen = -1;
  int8_t reads_lean = c->lean;
  double chosen_gap = 0;
  for (int v = 0; v < coding.symbol_count; ++v) {
    if (!(mark >= coding.shortest_mark_us[v]) && !isPartEnd(*s, pos)) continue;
    int8_t lean = c->lean;
    if (!leanFitsIn(coding.mark_window[v], mark, true, &lean)) continue;
    const double space_us = -coding.us[v][1];
    if (!(space >= coding.shortest_space_us[v]) && !space_ends_part) continue;
    double elapsed = c->elapsed_us;
    elapsed += coding.us[v][0];
    elapsed += space_us;
    double gap = lead_out.us;
    if (lead_out.pad) gap = lead_out.us > elapsed ? lead_out.us - elapsed : 0.0;
    double laid = space_us;
    laid += gap;
    if (!leadOutFits(laid, space, space_ends_part, s->frame.longest_symbol_space_us)) continue;
    if (chosen >= 0) return LinearReading::kAmbiguous;
    chosen = v;
    reads_lean = lean;
    chosen_gap = gap;
  }
  if (chosen < 0) return LinearReading::kFails;
  const double mark_us = coding.us[chosen][0];
  c->elapsed_us += mark_us;
  c->elapsed_us += -coding.us[chosen][1];
  c->elapsed_us += chosen_gap;
  addSymbolDuration(&c->fit, mark_us, coding.mark_weight[chosen], coding.mark_weight_sq[chosen],
                    mark);
  c->pos = pos + 1;
  c->lean = reads_lean;
  c->started = true;
  c->open = true;
  c->lead_out = true;
  c->laid_us = -coding.us[chosen][1];
  c->laid_us += chosen_gap;
  *value = chosen;
  return LinearReading::kRead;
}

// The first `symbols` symbols of a field of a common pulse-distance coding, each with its space
// closed by the next mark: the common ones by readCommonPulseDistance, any other by
// readPulseDistanceSymbol; `c` and `sent` (from 0) moved past them where all read. Where one does
// not, `c` is left part-way: the linear reading gives up its cursor then.
[[gnu::noinline]] LinearReading readCommonInnerSymbols(Search* s, const Coding& coding,
                                                       const Step& step, uint32_t constant_sent,
                                                       int symbols, Cursor* c, uint32_t* sent) {
  uint32_t bits = 0;
  int value = 0;
  for (int k = 0; k < symbols; ++k) {
    k = readCommonPulseDistance(*s, coding, step, constant_sent, k, symbols, c, &bits);
    if (k < 0) return LinearReading::kFails;
    if (k >= symbols) break;
    const LinearReading r = readPulseDistanceSymbol(s, coding, c, &value);
    if (r != LinearReading::kRead) return r;
    bits = (bits << 1) | static_cast<uint32_t>(value);
    if (step.letter == 0 && bits != constant_sent >> (step.width - 1 - k)) {
      return LinearReading::kFails;
    }
  }
  *sent = bits;
  return LinearReading::kRead;
}

// The symbols of field step `index` and the field they make; `index` moves past the template
// spaces its last symbol took in. `kCommonPulseDistance`: the field's coding is a common
// pulse-distance one (frame_template.h), its inner symbols read by readCommonInnerSymbols.
template <bool kCommonPulseDistance>
[[gnu::always_inline]] inline LinearReading readFieldLinearly(Search* s, std::size_t* index,
                                                              Cursor* c, Fields* fields) {
  const Step& step = s->frame.steps[*index];
  const Coding& coding = s->frame.coding[step.coding];
  if (c->open) {  // a space before the field is closed by its first mark
    if (isMarkIndex(c->pos) || c->lead_out) return LinearReading::kAmbiguous;
    if (!closeLinearRun(*s, c)) return LinearReading::kFails;
  }
  const std::size_t next = afterSpaces(s->frame, *index);
  uint32_t sent = 0;
  int value = 0;
  // A constant fails at its first bit sent otherwise (a rival row's maker bytes): each symbol
  // has one reading here, so the search would read the same bits.
  const uint32_t constant_sent = step.letter == 0 ? sentForm(step, step.constant) : 0;
  const int extras = static_cast<int>(next - *index - 1);
  const Step& closing = s->frame.steps[next];
  const bool before_lead_out = closing.kind == StepKind::kLeadOut;
  // The field's last symbol, its space closed by the next mark, reads as the inner ones do
  // (readLastSymbol).
  const bool last_inner = kCommonPulseDistance && extras == 0 && !before_lead_out;
  if (kCommonPulseDistance) {
    uint32_t inner_sent = 0;
    const int symbols = last_inner ? step.width : step.width - 1;
    const LinearReading r =
        readCommonInnerSymbols(s, coding, step, constant_sent, symbols, c, &inner_sent);
    if (r != LinearReading::kRead) return r;
    sent = inner_sent;
  } else {
    Cursor inner = *c;  // a copy of its own, which the compiler may keep in registers
    for (int k = 0; k + 1 < step.width; ++k) {
      const LinearReading r = readInnerSymbol(s, coding, &inner, &value);
      if (r != LinearReading::kRead) return r;
      sent = (sent << 1) | static_cast<uint32_t>(value);
      if (step.letter == 0 && sent != constant_sent >> (step.width - 1 - k)) {
        return LinearReading::kFails;
      }
    }
    *c = inner;
  }
  if (!last_inner) {
    const LinearReading r =
        before_lead_out ? readSymbolBeforeLeadOut(s, coding, closing, c, &value)
                        : readLastSymbol(s, coding, &s->frame.steps[*index + 1], extras, c, &value);
    if (r != LinearReading::kRead) return r;
    sent = (sent << 1) | static_cast<uint32_t>(value);
  }
  const uint32_t bits = fieldBits(step, sent, step.width);
  const bool takes = step.letter == 0
                         ? bits == step.constant
                         : mergeField(fields, step.letter, bits, step.width, step.shift);
  if (!takes) return LinearReading::kFails;
  *index = before_lead_out ? next : next - 1;  // a lead-out taken in is laid already
  return LinearReading::kRead;
}

// Whether every field with a declared range lies in it.
bool inRanges(const FrameTemplate& frame, const Fields& fields) {
  for (const FieldRange& range : frame.ranges) {
    const uint32_t value = fieldValue(fields, range.letter);
    if (hasField(fields, range.letter) && (value < range.min || value > range.max)) return false;
  }
  return true;
}

bool finishClosedFrame(Search* s, const Cursor& c, const Fields& fields);

bool finishFrame(Search* s, Cursor c, const Fields& fields) {
  if (c.open && !closeRun(*s, &c)) return false;
  return finishClosedFrame(s, c, fields);
}

// finishFrame once the frame's last run is closed.
// Periods too few for the timing fit (Jerrold's five bits) are read only where they fit one scale
// closely: at least kFewPeriodsMin of them, their ratios to the nominal periods spread by at most
// kFewPeriodsSpread (rms), which alike-mark noise does not do.
constexpr int kFewPeriodsMin = 4;
constexpr double kFewPeriodsSpread = 0.02;

bool fewPeriodsHold(const TimingFit& fit) {
  if (fit.n < kFewPeriodsMin) return false;
  const double mean = fit.sum_r / fit.n;
  return fit.sum_rr / fit.n - mean * mean <= kFewPeriodsSpread * kFewPeriodsSpread;
}

// A frame read with marks of any length: at least kFitMinDurations periods, its marks alike, its
// periods of one scale in the fit's range, or of one such scale and one offset within the fit's
// skew (a learner that shortens marks may lengthen spaces by more).
bool anyMarksHold(const Search& s, const Cursor& c) {
  // Periods alone tell too little in a frame of few (Jerrold's five bits): such frames, dittos
  // aside, are not read so.
  if (!s.frame.plain && c.fit.n < kFitMinDurations && !fewPeriodsHold(c.fit)) return false;
  const MarkSpread marks = symbolMarks(s, c.pos);
  if (marks.max_us > kAlikeRatio * marks.min_us + kAlikeSlackUs) return false;
  const double mean_scale = c.fit.n > 0 ? c.fit.sum_r / c.fit.n : 1;
  if (mean_scale >= kFitMinScale && mean_scale <= kFitMaxScale) return true;
  double scale = 1, offset = 0;
  return solveFit(c.fit, &scale, &offset) && scale >= kFitMinScale && scale <= kFitMaxScale &&
         std::fabs(offset) <= kFitMaxSkewUs;
}

bool finishClosedFrame(Search* s, const Cursor& c, const Fields& fields) {
  double residual = 0;
  if (s->any_marks && !anyMarksHold(*s, c)) return false;
  if (!judgeFit(c.fit, c.lean, &residual) || !inRanges(s->frame, fields) ||
      !definitionsHold(s->frame.definitions, fields)) {
    return false;
  }
  if (s->check != nullptr && !s->check(fields)) return false;
  const Coding& coding = s->frame.coding[0];
  if (isLevelCoding(coding) &&
      (residual > kLevelMaxResidual ||
       !levelRunsHold(s->stream, s->start, c.pos - 1, c.elapsed_us - c.laid_us, levelUnitUs(coding),
                      c.fit))) {
    return false;
  }
  if (!s->found || residual < s->best_residual) {
    s->found = true;
    s->best_residual = residual;
    s->match->fields = fields;
    s->match->end = c.pos;
    s->match->lead_out_missing = c.missing;
    s->match->residual = residual;
    s->match->last_bit_unknown = s->last_bit_unknown;
    fittedScaleAndSkew(c.fit, &s->match->scale, &s->match->skew_us);
  }
  return residual <= kGoodResidual;  // good enough: stop looking for a better reading
}

bool matchStep(Search* s, std::size_t index, Cursor c, const Fields& fields) {
  if (index == s->frame.steps.size()) return finishFrame(s, c, fields);
  const Step& step = s->frame.steps[index];
  switch (step.kind) {
    case StepKind::kDuration: {
      if (s->any_marks) {
        return lay(s, &c, step.us, false, 0, false, true) && matchStep(s, index + 1, c, fields);
      }
      // A gap between the halves of a fine coding's frame, many symbol spaces long, is judged
      // as any other duration: it is no data.
      const bool gap = step.us < -kFineGapSpaces * s->frame.longest_symbol_space_us;
      const float fine = gap ? 0.0f : static_cast<float>(s->frame.coding[0].fine_space_us);
      return lay(s, &c, step.us, false, fine, fine > 0) && matchStep(s, index + 1, c, fields);
    }
    case StepKind::kLeadOut: {
      double gap = step.us;
      if (step.pad) gap = step.us > c.elapsed_us ? step.us - c.elapsed_us : 0.0;
      return lay(s, &c, -gap, true) && matchStep(s, index + 1, c, fields);
    }
    case StepKind::kField: {
      const uint64_t pending = c.pending;
      const int have = c.pending_bits;
      c.pending = 0;
      c.pending_bits = 0;
      if (s->frame.states != nullptr) {
        return matchSymbolsInStates(s, index, pending, have, c, fields);
      }
      return matchSymbols(s, index, pending, have, c, fields);
    }
  }
  return false;
}

// A duration or lead-out step laid by the linear reading.
[[gnu::always_inline]] inline bool layPlainStep(Search* s, const Step& step, Cursor* c) {
  double us = step.us;
  if (step.kind == StepKind::kLeadOut) {
    double gap = step.us;
    if (step.pad) gap = step.us > c->elapsed_us ? step.us - c->elapsed_us : 0.0;
    us = -gap;
  }
  return layLinear(s, c, us, step.kind == StepKind::kLeadOut);
}

// The whole frame read linearly from the cursor `c` at its start; the match, where one is
// found, as finishFrame records it. `kCommonFields`: fields of a common pulse-distance coding
// are read by their own loop (FrameTemplate::common_fields).
template <bool kCommonFields>
LinearReading readLinearly(Search* s, Cursor c, Fields* fields) {
  const Step* steps = s->frame.steps.data();
  const std::size_t count = s->frame.steps.size();
  for (std::size_t index = 0; index < count; ++index) {
    const Step& step = steps[index];
    if (step.kind == StepKind::kField) {
      const LinearReading r = kCommonFields && s->frame.coding[step.coding].common_pulse_distance
                                  ? readFieldLinearly<true>(s, &index, &c, fields)
                                  : readFieldLinearly<false>(s, &index, &c, fields);
      if (r != LinearReading::kRead) return r;
      continue;
    }
    if (!layPlainStep(s, step, &c)) return LinearReading::kFails;
  }
  if (c.open && !closeLinearRun(*s, &c)) return LinearReading::kFails;
  finishClosedFrame(s, c, *fields);
  return s->found ? LinearReading::kRead : LinearReading::kFails;
}

// readLinearly of a frame some of whose fields are of a common pulse-distance coding
// (FrameTemplate::common_fields), apart from the reading of other frames.
[[gnu::noinline]] LinearReading readCommonLinearly(Search* s, Cursor c, Fields* fields) {
  return readLinearly<true>(s, c, fields);
}

// readLinearly of a frame without fields (a ditto), whose fields are the seed's: no copy of
// them is made before the frame is found.
[[gnu::noinline]] bool readPlainFrame(Search* s, Cursor c, const Fields& seed) {
  for (const Step& step : s->frame.steps) {
    if (!layPlainStep(s, step, &c)) return false;
  }
  if (c.open && !closeLinearRun(*s, &c)) return false;
  finishClosedFrame(s, c, seed);
  return s->found;
}

}  // namespace

namespace {

// Adds the fields the frame fixes; false where they disagree with those there.
bool fixFields(const FrameTemplate& frame, Fields* fields) {
  for (int slot = 0; frame.assigned != 0 && slot < 26; ++slot) {
    if ((frame.assigned & (1u << slot)) == 0) continue;
    const char letter = static_cast<char>('A' + slot);
    if (!mergeField(fields, letter, frame.assigned_value[slot], 32, 0)) return false;
  }
  return true;
}

bool readFrame(const BurstStream& stream, const FrameTemplate& frame, FieldCheck check, int start,
               const Fields& seed, FrameMatch* match, MarkReading reading, bool direct) {
  if (stream.us == nullptr) {  // the reading looks at each duration many times: laid out once
    std::vector<double> us;
    return readFrame(withDurations(stream, &us), frame, check, start, seed, match, reading, direct);
  }
  const int length = streamLength(stream);
  if (start < 0 || start >= length || !isMarkIndex(start)) return false;
  const bool any_marks = reading == MarkReading::kAnyMarks;
  if (any_marks && !readsByPeriods(frame)) return false;
  const double first = durationAt(stream, start);
  const double longest_first = any_marks
                                   ? std::max(frame.first_mark_highest_us, anyMarkLongestUs(frame))
                                   : frame.first_mark_highest_us;
  if ((first < frame.first_mark_lowest_us && !any_marks) || first > longest_first) return false;
  const bool by_period = reading != MarkReading::kNominal;
  const bool fine = frame.coding[0].fine_space_us > 0 || frame.coding[1].fine_space_us > 0;
  Search s{stream, frame, check, length, kSearchBudget, match, fine, by_period};
  s.any_marks = any_marks;
  s.start = start;
  s.opens_longer = by_period && opensWithLongerMark(frame);
  s.direct = direct;
  s.other_reading = by_period || any_marks;
  findPartEnds(stream, s.part_end);
  if (direct && frame.plain && frame.assigned == 0 && !fine && !by_period) {
    Cursor c;
    c.pos = start;
    return readPlainFrame(&s, c, seed);
  }
  Fields fields = seed;
  if (!fixFields(frame, &fields)) return false;
  if (any_marks) {
    s.loose_lo = 0;
    s.loose_hi = anyMarkLongestUs(frame);
  } else if (by_period) {
    const Coding& coding = frame.coding[0];
    if (!isPulseWidth(coding)) return false;
    s.loose_lo = shortestFit(std::min(coding.us[0][0], coding.us[1][0]), true);
    s.loose_hi = longestFit(std::max(coding.us[0][0], coding.us[1][0]), true);
  }
  Cursor c;
  c.pos = start;
  if (direct && !fine && !by_period && frame.linear_charge >= 0 &&
      frame.linear_charge < kSearchBudget) {
    const LinearReading r = frame.common_fields ? readCommonLinearly(&s, c, &fields)
                                                : readLinearly<false>(&s, c, &fields);
    if (r != LinearReading::kAmbiguous) return s.found;
    s.budget = kSearchBudget;  // the search starts afresh
    fields = seed;
    fixFields(frame, &fields);
  }
  matchStep(&s, 0, c, fields);
  return s.found;
}

}  // namespace

bool matchFrame(const BurstStream& stream, const FrameTemplate& frame, FieldCheck check, int start,
                const Fields& seed, FrameMatch* match, MarkReading reading) {
  return readFrame(stream, frame, check, start, seed, match, reading, true);
}

bool matchFrameBySearch(const BurstStream& stream, const FrameTemplate& frame, FieldCheck check,
                        int start, const Fields& seed, FrameMatch* match, MarkReading reading) {
  return readFrame(stream, frame, check, start, seed, match, reading, false);
}

}  // namespace burstlex
