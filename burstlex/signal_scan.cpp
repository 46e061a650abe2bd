// The scan over a learned code: at each pair that can begin a frame, the protocols are tried
// in the table's order (those the start index leaves, see start_index.h); a match swallows the
// repeats that follow it.
#include "burstlex/signal_scan.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "burstlex/frame_match.h"
#include "burstlex/start_index.h"
#include "burstlex/timing.h"

namespace burstlex {

namespace {

bool carrierFits(const ProtocolRow& row, int32_t hz) {
  if (hz <= 0) return !hasFlag(row, kNeedsCarrier);
  return hz >= row.min_hz && hz <= row.max_hz;
}

// Whether the space where a frame of a fixed number of pairs beginning at `pair` would have its
// lead-out can be one: longer than any data space (kCutOverSpace), or at a part's end or beyond
// one, where the lead-out may be cut or missing and the frame is left to the matcher.
bool leadOutMayLie(const BurstStream& s, const Protocol& p, int pair) {
  const int at = pair + p.lead_out_pair;
  const int once = s.once_pairs, repeat = s.repeat_pairs;
  for (int end : {once, once + repeat, once + 2 * repeat}) {
    if (end > pair && end <= at + 1) return true;
  }
  if (at >= once + 2 * repeat) return false;
  return durationAt(s, 2 * at + 1) > kCutOverSpace * p.frame.longest_symbol_space_us;
}

// A first frame begins a part or follows a gap; this keeps the tail of a frame caught
// half-way from being read as a shorter protocol. A mark before the gap longer than any the
// protocol sends is another protocol's lead-in: what follows it is never this protocol.
bool mayStartAt(const BurstStream& s, const Protocol& p, int pair) {
  if (p.lead_out_pair >= 0 && !leadOutMayLie(s, p, pair)) return false;
  if (pair == 0 || pair == s.once_pairs) return true;
  return durationAt(s, 2 * pair - 1) >= p.min_gap_us &&
         durationAt(s, 2 * pair - 2) <= p.longest_mark_us;
}

// A field T that the frame sends without fixing it is a toggle.
char toggleLetter(const Protocol& p) {
  return (p.frame.letters & ~p.frame.assigned & (1u << ('T' - 'A'))) != 0 ? 'T' : 0;
}

uint32_t letterBit(char letter) {
  return 1u << letterSlot(letter);
}

// The fields that tell one signal from another: the ones reported (D, S, F, those in misc),
// the toggle and the fields that the first and the repeat frame fix to their own values
// (XMP's T=0, T=8) aside. Check fields follow from the others, and may differ with the fixed
// ones (XMP's second check nibble).
// The fields dropped are left 0; the few kept are copied.
Fields signalFields(const Protocol& p, const Fields& f) {
  uint32_t kept = letterBit('D') | letterBit('S') | letterBit('F');
  for (const char* c = p.row->misc; *c != '\0'; ++c) {
    if (isFieldLetter(*c)) kept |= letterBit(*c);
  }
  kept &= ~(p.frame.assigned | p.repeat.assigned);
  const char toggle = toggleLetter(p);
  if (toggle != 0) kept &= ~letterBit(toggle);
  Fields out;
  for (uint32_t bits = kept & ((1u << 26) - 1u); bits != 0; bits &= bits - 1) {
    const int slot = __builtin_ctz(bits);
    out.value[slot] = f.value[slot];
    out.known[slot] = f.known[slot];
  }
  return out;
}

const Fields kNoFields;

// Two captures of one duration differ by the jitter of both.
constexpr double kSameDurationRatio = 1.4;
constexpr double kSameDurationSlackUs = 100;

// The protocol's frame; in a signal read by bit periods (frame_match.h) read so too.
bool matchWholeFrame(const BurstStream& s, const Protocol& p, int at, const Fields& seed,
                     FrameMatch* m, MarkReading reading) {
  return matchFrame(s, p.frame, p.row->check, at, seed, m, reading);
}

// One half of a frame made of two; `half` is 1 or 2.
bool matchHalf(const BurstStream& s, const Protocol& p, int at, const Fields& seed, FrameMatch* m,
               int* half, MarkReading reading = MarkReading::kNominal) {
  for (int h = 0; p.has_halves && h < 2; ++h) {
    *half = h + 1;
    if (matchFrame(s, p.half[h], p.row->check, at, seed, m, reading)) return true;
  }
  return false;
}

// How a signal's first frame was read.
enum class Opening : uint8_t {
  kFrame,
  kRepeatFrame,
  kWithoutLeadIn,
  kFirstHalf,
  kSecondHalf,
  kByPeriod,  // the frame, its pulse-width symbols told by their periods
  kAnyMarks,  // the frame, every mark of any length, its durations told by their periods
};

// The ways a signal may open, tried in turn at a pair across all protocols: whole frames (and
// repeat frames where the row lets a signal begin so) before any capture habit, and bit periods
// only where nothing else opens. Marks of any length are read only in a code where nothing else
// opens anywhere (findSignals).
enum class Pass : uint8_t { kWhole, kHabit, kPeriod, kAnyMarks };

// How the frames a pass opens are read, for their prefix test: whole frames and habits with
// marks of their nominal lengths.
PrefixReading prefixReading(Pass pass) {
  switch (pass) {
    case Pass::kWhole:
    case Pass::kHabit:
      return PrefixReading::kNominal;
    case Pass::kPeriod:
      return PrefixReading::kNominalOrPeriods;
    case Pass::kAnyMarks:
      return PrefixReading::kAnyMarks;
  }
  return PrefixReading::kNominalOrPeriods;
}

bool hasHabits(const Protocol& p) {
  return p.has_halves ||
         (p.has_repeat && p.repeat_lacks_lead_in && !hasFlag(*p.row, kRepeatMayStart));
}

bool firstFrame(const BurstStream& s, const Protocol& p, int start, Pass pass, FrameMatch* m,
                Opening* how) {
  const FieldCheck check = p.row->check;
  const Fields& none = kNoFields;
  if (p.has_wrapper && matchFrame(s, p.wrapper, nullptr, start, none, m)) start = m->end;
  if (pass == Pass::kPeriod) {
    // Marks between the symbols' (Sony codes with marks near 850 µs): the bit periods tell.
    *how = Opening::kByPeriod;
    return p.reads_by_period &&
           matchWholeFrame(s, p, start, none, m, MarkReading::kPulseWidthPeriods);
  }
  const MarkReading reading =
      pass == Pass::kAnyMarks ? MarkReading::kAnyMarks : MarkReading::kNominal;
  if (pass == Pass::kAnyMarks) {
    *how = Opening::kAnyMarks;
    if (!p.reads_any_marks) return false;
    if (matchWholeFrame(s, p, start, none, m, reading)) return true;
    if (hasFlag(*p.row, kRepeatMayStart) && p.has_repeat &&
        matchFrame(s, p.repeat, check, start, none, m, reading)) {
      *how = Opening::kRepeatFrame;
      return true;
    }
  }
  if (pass == Pass::kWhole) {
    *how = Opening::kFrame;
    if (matchWholeFrame(s, p, start, none, m, MarkReading::kNominal)) return true;
    *how = Opening::kRepeatFrame;
    return hasFlag(*p.row, kRepeatMayStart) && p.has_repeat &&
           matchFrame(s, p.repeat, check, start, none, m);
  }
  // A repeat frame that is the first frame without its lead-in; the decode notes it.
  *how = Opening::kWithoutLeadIn;
  if (p.has_repeat && p.repeat_lacks_lead_in && !hasFlag(*p.row, kRepeatMayStart) &&
      matchFrame(s, p.repeat, check, start, none, m, reading)) {
    return true;
  }
  int half = 0;
  if (!matchHalf(s, p, start, none, m, &half, reading)) return false;
  *how = half == 1 ? Opening::kFirstHalf : Opening::kSecondHalf;
  return true;
}

// A whole frame after a signal that began without its lead-in or with a lone half: what came
// before it was the tail of a frame caught half-way, and the signal begins here.
void wholeFrameFollows(const BurstStream& s, int at, Signal* sig) {
  if (sig->half == 0 && !sig->no_lead_in) return;
  sig->half = 0;
  sig->no_lead_in = false;
  if (at / 2 < codePairs(s)) sig->start_pair = at / 2;
}

// Whether the frames of the protocol may need the search's whole budget (a fine coding's).
bool mayRunOutOfBudget(const Protocol& p) {
  const auto fine = [](const FrameTemplate& f) {
    return f.coding[0].fine_space_us > 0 || f.coding[1].fine_space_us > 0;
  };
  return fine(p.frame) || (p.has_repeat && fine(p.repeat)) || (p.has_wrapper && fine(p.wrapper));
}

// The stream holds the repeat part twice. Where the swallowing of a signal's frames reached the
// end of the once part and then the end of the repeat part's first copy, each at a frame's end,
// what follows is that copy again: it would read the same frames once more and end at the
// stream's end, which changes nothing but the counts of frames and repeats, and those only
// where they are above one already. It is not read. (A frame of a fine coding's search may need
// the budget that a shorter stream leaves over: such rows read the copy still.)
bool readsCopyAgain(const BurstStream& s, int end, bool at_once_end) {
  return at_once_end && s.repeat_pairs > 0 && end == 2 * codePairs(s);
}

// Takes in the frames that repeat the signal: repeat frames, copies of the first frame (the
// toggle may differ), lone halves and a closing wrapper frame.
void swallowRepeats(const BurstStream& s, const Protocol& p, Signal* sig, int* end) {
  const char toggle = toggleLetter(p);
  const Fields seed = signalFields(p, sig->fields);
  const Fields& none = kNoFields;
  const FieldCheck check = p.row->check;
  // Repeat frames of a signal read with marks of any length are read so too.
  const MarkReading repeat_reading =
      sig->reading == MarkReading::kAnyMarks ? MarkReading::kAnyMarks : MarkReading::kNominal;
  FrameMatch m;  // each match found fills it whole
  const bool may_skip_copy = !mayRunOutOfBudget(p);
  bool at_once_end = false;  // a frame of the signal was taken in from the once part's end on
  for (;;) {
    at_once_end = at_once_end || *end == 2 * s.once_pairs;
    if (may_skip_copy && readsCopyAgain(s, *end, at_once_end)) return;
    int half = 0;
    if (p.has_repeat && matchFrame(s, p.repeat, check, *end, seed, &m, repeat_reading)) {
      ++sig->repeats;
    } else if (matchWholeFrame(s, p, *end, seed, &m, sig->reading)) {
      ++sig->frames;
      wholeFrameFollows(s, *end, sig);
    } else if (matchHalf(s, p, *end, seed, &m, &half, repeat_reading)) {
      if (sig->half != half) sig->half = 0;  // both halves: whole frames
      ++sig->frames;
    } else if (p.has_wrapper && matchFrame(s, p.wrapper, nullptr, *end, none, &m)) {
      *end = m.end;
      sig->lead_out_missing = sig->lead_out_missing || m.lead_out_missing;
      return;
    } else {
      return;
    }
    if (toggle != 0 && fieldValue(m.fields, toggle) != fieldValue(sig->fields, toggle)) {
      sig->unequal_repeat = true;
    }
    sig->lead_out_missing = sig->lead_out_missing || m.lead_out_missing;
    *end = m.end;
  }
}

bool repeatRuleHolds(const BurstStream& s, const Signal& sig) {
  switch (sig.protocol->row->rule) {
    case RepeatRule::kAny:
      return true;
    case RepeatRule::kWithRepeatFrame:
      return sig.repeats > 0;
    case RepeatRule::kRepeating:
      return sig.repeats == 0 && (sig.frames > 1 || sig.start_pair >= s.once_pairs);
    case RepeatRule::kOnce:
      return sig.repeats == 0 && sig.frames == 1 && sig.start_pair < s.once_pairs;
  }
  return false;
}

// Rows that differ only in repetition (NEC, NEC2) read the same frames.
bool sameFraming(const ProtocolRow& a, const ProtocolRow& b) {
  return a.unit_us == b.unit_us && std::strcmp(a.frame, b.frame) == 0 &&
         std::strcmp(a.coding, b.coding) == 0;
}

// The signal's first frame, by any opening the protocol allows.
bool openSignal(const BurstStream& s, const Protocol& p, int pair, Pass pass, Signal* sig) {
  FrameMatch m;
  Opening how = Opening::kFrame;
  if (!firstFrame(s, p, 2 * pair, pass, &m, &how)) return false;
  *sig = Signal{};
  sig->protocol = &p;
  sig->fields = m.fields;
  sig->start_pair = pair;
  sig->frames = 1;
  sig->first_end = m.end;
  sig->lead_out_missing = m.lead_out_missing;
  sig->residual = m.residual;
  sig->scale = m.scale;
  sig->skew_us = m.skew_us;
  sig->no_lead_in = how == Opening::kWithoutLeadIn;
  sig->bare_repeat = how == Opening::kRepeatFrame && p.repeat_lacks_lead_in;
  sig->half = how == Opening::kFirstHalf ? 1 : how == Opening::kSecondHalf ? 2 : 0;
  sig->reading = how == Opening::kByPeriod ? MarkReading::kPulseWidthPeriods
                 : pass == Pass::kAnyMarks ? MarkReading::kAnyMarks
                                           : MarkReading::kNominal;
  sig->last_bit_unknown = m.last_bit_unknown;
  return true;
}

// The frames that repeat an opened signal, and whether its protocol's repeat rule holds.
bool closeSignal(const BurstStream& s, Signal* sig) {
  int end = sig->first_end;
  swallowRepeats(s, *sig->protocol, sig, &end);
  const int pairs = codePairs(s);
  sig->end_pair = end / 2 < pairs ? end / 2 : pairs;
  if (sig->bare_repeat && sig->frames + sig->repeats < 2) return false;
  return repeatRuleHolds(s, *sig);
}

bool sameSignal(const Signal& a, const Signal& b) {
  return sameFraming(*a.protocol->row, *b.protocol->row) &&
         sameFields(signalFields(*a.protocol, a.fields), signalFields(*a.protocol, b.fields), 0);
}

// A frame seen once and then again later in the code repeats after all: the row of the same
// framing that names a repeating frame takes over (NEC becomes NEC2).
void nameAsRepeating(const BurstStream& s, Signal* sig) {
  if (sig->protocol->row->rule != RepeatRule::kOnce) return;
  for (const Protocol& p : protocols()) {
    if (p.row->rule == RepeatRule::kRepeating && sameFraming(*p.row, *sig->protocol->row) &&
        carrierFits(*p.row, s.frequency_hz)) {
      sig->protocol = &p;
      return;
    }
  }
}

// The rows by their carrier ranges, so that a code's carrier set is found without a look at
// every row: those any carrier fits, those a code without carrier fits, and the rest, whose
// range is bounded.
struct CarrierIndex {
  ProtocolSet any_carrier;
  ProtocolSet no_carrier;
  std::vector<int> bounded;
};

CarrierIndex buildCarrierIndex(const std::vector<Protocol>& list) {
  CarrierIndex index;
  for (size_t i = 0; i < list.size() && i < static_cast<size_t>(ProtocolSet::kCapacity); ++i) {
    const ProtocolRow& row = *list[i].row;
    const int at = static_cast<int>(i);
    if (carrierFits(row, 0)) index.no_carrier.add(at);
    if (row.min_hz <= 1 && row.max_hz == std::numeric_limits<int32_t>::max()) {
      index.any_carrier.add(at);
    } else {
      index.bounded.push_back(at);
    }
  }
  return index;
}

// The protocols whose carrier range holds the code's carrier.
ProtocolSet carrierSet(const BurstStream& stream) {
  static const CarrierIndex index = buildCarrierIndex(protocols());
  const int32_t hz = stream.frequency_hz;
  if (hz <= 0) return index.no_carrier;
  ProtocolSet set = index.any_carrier;
  const std::vector<Protocol>& list = protocols();
  for (int at : index.bounded) {
    if (carrierFits(*list[static_cast<size_t>(at)].row, hz)) set.add(at);
  }
  return set;
}

// How far a reading of a first frame is from its protocol's nominal timing: the residual of
// its fit, and the squares of how far it had to stretch and skew that timing, a skew of 200 µs
// weighing as a stretch of a tenth. Rows whose units differ by a tenth (RECS80 and
// RECS80-0068) fit the same bursts with little residual once stretched, but only one of them
// near its own unit; a row fits marks far shorter than its own only by a large skew.
double nominalDistance(const Signal& signal) {
  const double stretch = signal.scale - 1, skew = signal.skew_us / 2000;
  return signal.residual + stretch * stretch + skew * skew;
}

// A rival's symbols are longer or shorter than the row's by some ratio; read from the same
// bursts its fit stretches the row's fitted scale by that ratio, give or take what a different
// skew and the durations outside the symbols may take up (kRivalScaleSlack). Where even so
// the rival's stretch alone weighs more than the row's whole distance from its nominal timing,
// the rival cannot fit better and is not read.
constexpr double kRivalScaleSlack = 0.04;

bool rivalFitsWorse(const Signal& signal, const Protocol& p, const Protocol& rival) {
  if (p.symbol_period_us <= 0 || rival.symbol_period_us <= 0) return false;
  const double rival_scale = signal.scale * p.symbol_period_us / rival.symbol_period_us;
  const double stretch = std::fabs(rival_scale - 1) - kRivalScaleSlack;
  return stretch > 0 && stretch * stretch > nominalDistance(signal);
}

// Whether a rival's closed signal `other`, of a first frame fitting better, still reads less of
// the code than the best signal so far, `best`, closed once here when first asked (its repeat
// frames are the rival's bursts no more: Kathrein's repeat frames after a frame Dgtec reads).
bool readsLess(const BurstStream& stream, const Signal& other, Signal* best, bool* best_closed,
               bool* best_holds) {
  if (!*best_closed) {
    *best_holds = closeSignal(stream, best);
    *best_closed = true;
  }
  return *best_holds && best->end_pair > other.end_pair;
}

// Reads the signal whose first frame `signal` holds, of protocol `p`. Where a later row's frame
// has the same layout, the better timing fit of the first frame wins, unless the rival's signal
// reads less of the code; the table's order decides between equal fits.
// Read with marks of any length, a rival is weighed wherever the carrier allows it
// (`candidates`).
bool readBestFit(const BurstStream& stream, const Protocol& p, int pair,
                 const ProtocolSet& candidates, Pass pass, PrefixMemo* memo, Signal* signal) {
  const std::vector<Protocol>& list = protocols();
  bool rival_won = false, closed = false, holds = false;
  for (size_t r = 0; r < p.rivals.size(); ++r) {
    const int rival_index = p.rivals[r];
    const Protocol& rival = list[static_cast<size_t>(rival_index)];
    if (!candidates.has(rival_index) || !mayStartAt(stream, rival, pair)) continue;
    // A rival timed alike fits as well as the row, never better, by its whole frame.
    if (p.rival_timed_alike[r] && !hasHabits(rival)) continue;
    if (rivalFitsWorse(*signal, p, rival)) continue;
    const StartIndex& index = startIndex();
    if (index.usable && !prefixFits(index, rival_index, stream, pair, prefixReading(pass), memo)) {
      continue;
    }
    // A rival opens as the pass allows, or by a habit; an earlier row's whole frame did not
    // open here, or it would have been read first.
    Signal other;
    const bool earlier = &rival < &p;
    const bool opened =
        (!(earlier && pass == Pass::kWhole) && openSignal(stream, rival, pair, pass, &other)) ||
        (pass == Pass::kWhole && hasHabits(rival) &&
         openSignal(stream, rival, pair, Pass::kHabit, &other));
    if (opened && nominalDistance(other) < nominalDistance(*signal) &&
        closeSignal(stream, &other) && !readsLess(stream, other, signal, &closed, &holds)) {
      *signal = other;
      rival_won = true;
      closed = holds = true;
    }
  }
  return rival_won || (closed ? holds : closeSignal(stream, signal));
}

// What the scan of a code looks at for every pair, looked up once a code.
struct ScanTables {
  const std::vector<Protocol>& list;
  const StartIndex& index;
  ProtocolSet by_carrier;  // the protocols the code's carrier allows
  bool any_marks = false;  // the scan reads marks of any length only (Pass::kAnyMarks)
};

ScanTables scanTables(const BurstStream& stream) {
  return ScanTables{protocols(), startIndex(), carrierSet(stream)};
}

// Whether a signal of the protocol read with marks of any length may begin at the pair: its
// first period lies in the protocol's range.
bool mayOpenWithAnyMarks(const BurstStream& stream, const Protocol& p, int pair) {
  if (!p.reads_any_marks) return false;
  if (2 * pair + 1 >= streamLength(stream)) return false;
  const double period = durationAt(stream, 2 * pair) + durationAt(stream, 2 * pair + 1);
  return period >= p.any_marks_period_lo_us && period <= p.any_marks_period_hi_us;
}

// The shortest gap any row's first frame needs before it (of the rows read with marks of any
// length, or of all).
double shortestGapUs(bool any_marks_only) {
  double shortest = std::numeric_limits<double>::max();
  for (const Protocol& p : protocols()) {
    if (!any_marks_only || p.reads_any_marks) shortest = std::min(shortest, p.min_gap_us);
  }
  return shortest;
}

// Whether any signal read with marks of any length may begin at the pair: it begins a part or
// follows a space as long as some such row's first frame needs (mayStartAt).
bool mayBeginWithAnyMarks(const BurstStream& stream, int pair) {
  static const double shortest_gap_us = shortestGapUs(true);
  return pair == 0 || pair == stream.once_pairs ||
         durationAt(stream, 2 * pair - 1) >= shortest_gap_us;
}

// Whether any signal may begin at the pair (mayStartAt of every row): a cheap first test at each
// pair of a code, before the start index is asked.
bool mayBeginAnySignal(const BurstStream& stream, int pair) {
  static const double shortest_gap_us = shortestGapUs(false);
  return pair == 0 || pair == stream.once_pairs ||
         durationAt(stream, 2 * pair - 1) >= shortest_gap_us;
}

// Marks of any length are read in a code that nothing else reads, and only where most of its
// marks are alike (kAlikeShare of them within the likeness the reading asks of a frame's
// symbols around their median): a cheap test that spares the scan of most such codes.
constexpr double kAlikeShare = 0.75;
constexpr double kAlikeRatio = 1.3;
constexpr double kAlikeSlackUs = 120;
constexpr int kAlikeMinMarks = 5;

// Durations a code's scan keeps on the stack; a longer code's go to the heap.
constexpr int kDurationsOnStack = 1024;

bool marksMostlyAlike(const BurstStream& stream) {
  const int pairs = codePairs(stream);
  if (pairs < kAlikeMinMarks) return false;
  double on_stack[kDurationsOnStack];
  std::vector<double> on_heap;
  double* sorted = on_stack;
  if (pairs > kDurationsOnStack) {
    on_heap.resize(static_cast<size_t>(pairs));
    sorted = on_heap.data();
  }
  for (int i = 0; i < pairs; ++i) sorted[i] = durationAt(stream, 2 * i);
  std::nth_element(sorted, sorted + pairs / 2, sorted + pairs);
  const double median = sorted[pairs / 2];
  const double low = (median - kAlikeSlackUs) / kAlikeRatio;
  const double high = kAlikeRatio * median + kAlikeSlackUs;
  int alike = 0;
  for (int i = 0; i < pairs; ++i) {
    const double mark = durationAt(stream, 2 * i);
    alike += mark >= low && mark <= high ? 1 : 0;
  }
  return alike >= kAlikeShare * pairs;
}

// The first pair from `pair` on, before `pairs`, at which signalFrom may find a signal: at the
// pairs before it no row's first frame may follow the gap before, or the start index leaves no
// protocol. Most pairs of a code are passed over here, in a loop that asks no more of a pair.
int firstPossibleStart(const BurstStream& stream, const ScanTables& tables, int pair, int pairs,
                       ProtocolSet* candidates) {
  const StartIndex& index = tables.index;
  *candidates = tables.by_carrier;  // as signalFrom has them where the index is not usable
  if (!index.usable) return pair;
  static const double shortest_gap_us = shortestGapUs(false);
  static const double shortest_any_marks_gap_us = shortestGapUs(true);
  // The rows read with marks of any length are some of all.
  const double gap_us =
      tables.any_marks ? std::max(shortest_gap_us, shortest_any_marks_gap_us) : shortest_gap_us;
  if (!tables.any_marks) {
    return firstCandidatePair(index, stream, pair, pairs, tables.by_carrier, gap_us, candidates);
  }
  for (; pair < pairs; ++pair) {
    if (pair != 0 && pair != stream.once_pairs && durationAt(stream, 2 * pair - 1) < gap_us) {
      continue;
    }
    *candidates = anyMarksCandidates(index, stream, pair, tables.by_carrier);
    if (!isEmpty(*candidates, ProtocolSet::kCapacity / 64)) return pair;
  }
  return pairs;
}

// signalAt with the code's tables looked up before; the pair's candidates where firstPossibleStart
// found them (`known`), or nullptr.
bool signalFrom(const BurstStream& stream, int pair, const ScanTables& tables, Signal* signal,
                const ProtocolSet* known = nullptr) {
  const std::vector<Protocol>& list = tables.list;
  const StartIndex& index = tables.index;
  const ProtocolSet& by_carrier = tables.by_carrier;
  ProtocolSet candidates;
  if (known != nullptr) {
    candidates = *known;
  } else {
    if (!mayBeginAnySignal(stream, pair)) return false;
    if (tables.any_marks && !mayBeginWithAnyMarks(stream, pair)) return false;
    candidates = index.usable && !tables.any_marks
                     ? startCandidates(index, stream, pair, by_carrier)
                     : by_carrier;
    if (index.usable && tables.any_marks) {
      candidates = anyMarksCandidates(index, stream, pair, by_carrier);
    }
  }
  if (index.usable && isEmpty(candidates, index.words)) return false;  // most pairs of a code
  bool habits = false, periods = false;  // whether a candidate has such openings
  PrefixMemo memo;                       // the prefixes tested at the pair
  // The candidates that mayStartAt lets begin here, as the whole frames' pass finds them: the
  // passes after it try only these.
  ProtocolSet may_start;
  for (const Pass pass : {Pass::kWhole, Pass::kHabit, Pass::kPeriod, Pass::kAnyMarks}) {
    if ((pass == Pass::kAnyMarks) != tables.any_marks) continue;
    if ((pass == Pass::kHabit && !habits) || (pass == Pass::kPeriod && !periods)) continue;
    auto tryAt = [&](const Protocol& p, int at) {
      if (pass == Pass::kHabit && !hasHabits(p)) return false;
      if (pass == Pass::kPeriod && !p.reads_by_period) return false;
      if (!mayStartAt(stream, p, pair)) return false;
      if (at >= 0) may_start.add(at);
      if (pass == Pass::kAnyMarks && !mayOpenWithAnyMarks(stream, p, pair)) return false;
      habits = habits || hasHabits(p);
      periods = periods || p.reads_by_period;
      if (at >= 0 && !prefixFits(index, at, stream, pair, prefixReading(pass), &memo)) {
        return false;
      }
      return openSignal(stream, p, pair, pass, signal) &&
             readBestFit(stream, p, pair, tables.any_marks ? by_carrier : candidates, pass, &memo,
                         signal);
    };
    if (!index.usable) {
      for (const Protocol& p : list) {
        if (carrierFits(*p.row, stream.frequency_hz) && tryAt(p, -1)) return true;
      }
      continue;
    }
    const ProtocolSet& tried =
        pass == Pass::kHabit || pass == Pass::kPeriod ? may_start : candidates;
    for (int w = 0; w < index.words; ++w) {
      for (uint64_t bits = tried.words[w]; bits != 0; bits &= bits - 1) {
        const int at = 64 * w + __builtin_ctzll(bits);
        if (tryAt(list[static_cast<size_t>(at)], at)) return true;
      }
    }
  }
  return false;
}

// Whether two durations of two captures of one frame could be the same duration.
bool sameDuration(double a, double b) {
  const double longer = a > b ? a : b, shorter = a > b ? b : a;
  return longer <= shorter * kSameDurationRatio + kSameDurationSlackUs;
}

// A capture may begin inside a frame. A lone frame at the start of the code whose bursts, its
// lead-out aside, repeat the end of the next signal's longer first frame is that frame caught
// half-way (a G.I.Cable frame without its lead-in and first bits reads as Thomson).
bool caughtHalfway(const BurstStream& s, const Signal& a, const Signal& b) {
  if (a.start_pair != 0 || a.frames != 1 || a.repeats != 0) return false;
  const int a_length = a.first_end - 2 * a.start_pair;
  const int b_length = b.first_end - 2 * b.start_pair;
  if (b_length <= a_length) return false;
  const int offset = b.first_end - a_length;
  for (int i = 0; i + 1 < a_length; ++i) {
    if (!sameDuration(durationAt(s, 2 * a.start_pair + i), durationAt(s, offset + i))) {
      return false;
    }
  }
  return true;
}

bool readWithHabit(const Signal& sig) {
  return sig.half != 0 || sig.no_lead_in;
}

// What the scan learnt of the code beside its signals.
struct ScanSummary {
  const ProtocolRow* whole = nullptr;  // the framing of the signals read from whole frames
  bool several_wholes = false;         // whole frames of more than one framing
  int unread_pairs = 0;                // pairs that belong to no signal
  int leading_unread = 0;              // of them, before the first signal
};

// A capture may begin inside a frame: pairs before the first signal that repeat the end of its
// first frame, its lead-out aside, are that frame caught half-way.
bool caughtTail(const BurstStream& s, int lead_pairs, const Signal& first) {
  const int tail = 2 * lead_pairs;
  if (tail == 0 || tail >= first.first_end - 2 * first.start_pair) return false;
  for (int i = 0; i + 1 < tail; ++i) {
    if (!sameDuration(durationAt(s, i), durationAt(s, first.first_end - tail + i))) return false;
  }
  return true;
}

// Drops the signals read without a lead-in or from lone halves where they do not account for
// the whole code: next to whole frames of another protocol they are tails of its frames,
// caught half-way (a protocol without a lead-in has nothing that marks where its frames
// begin); next to bursts that no signal reads, or next to another signal read so, they are
// what is left of a damaged frame (the intact half of a frame whose other half is broken or
// reads otherwise, a frame behind a foreign lead-in).
int dropTails(const BurstStream& stream, Signal* signals, int found, ScanSummary scan) {
  if (found > 0 && caughtTail(stream, scan.leading_unread, signals[0])) {
    scan.unread_pairs -= scan.leading_unread;
  }
  int habits = 0;
  for (int i = 0; i < found; ++i) habits += readWithHabit(signals[i]) ? 1 : 0;
  int kept = 0;
  for (int i = 0; i < found; ++i) {
    const bool beside_other =
        scan.whole != nullptr &&
        (scan.several_wholes || !sameFraming(*scan.whole, *signals[i].protocol->row));
    const bool tail =
        readWithHabit(signals[i]) && (beside_other || scan.unread_pairs > 0 || habits > 1);
    if (!tail) signals[kept++] = signals[i];
  }
  return kept;
}

}  // namespace

bool signalAt(const BurstStream& stream, int pair, Signal* signal) {
  return signalFrom(stream, pair, scanTables(stream), signal);
}

namespace {

// The signals of the code, as findSignals lists them, read as the tables say; `unread` gets the
// number of pairs no signal read.
int scanSignals(const BurstStream& stream, const ScanTables& tables, Signal* signals, int max,
                int* unread) {
  int found = 0;
  int pair = 0;
  const int pairs = codePairs(stream);
  Signal sig;  // filled whole by each signal found (openSignal)
  ScanSummary scan;
  ProtocolSet candidates;  // at the pair, where firstPossibleStart found it
  const ProtocolSet* known = nullptr;
  while (pair < pairs) {
    if (!signalFrom(stream, pair, tables, &sig, known)) {
      // Neither do the pairs before the next that may begin one.
      const int next = firstPossibleStart(stream, tables, pair + 1, pairs, &candidates);
      known = tables.index.usable ? &candidates : nullptr;
      scan.unread_pairs += next - pair;
      if (found == 0) scan.leading_unread += next - pair;
      pair = next;
      continue;
    }
    known = nullptr;
    if (!readWithHabit(sig)) {
      if (scan.whole != nullptr && !sameFraming(*scan.whole, *sig.protocol->row)) {
        scan.several_wholes = true;
      }
      if (scan.whole == nullptr) scan.whole = sig.protocol->row;
    }
    int seen = -1;
    for (int i = 0; i < found && seen < 0; ++i) seen = sameSignal(signals[i], sig) ? i : -1;
    if (seen >= 0) {
      nameAsRepeating(stream, &signals[seen]);
      if (!readWithHabit(sig)) {
        signals[seen].half = 0;
        signals[seen].no_lead_in = false;
      }
    } else if (found == 1 && caughtHalfway(stream, signals[0], sig)) {
      signals[0] = sig;
    } else if (found < max) {
      signals[found++] = sig;
    }
    pair = sig.end_pair > pair ? sig.end_pair : pair + 1;
  }
  *unread = scan.unread_pairs;
  return dropTails(stream, signals, found, scan);
}

}  // namespace

int findSignals(const BurstStream& code, Signal* signals, int max) {
  // On the stack, or for a long code one allocation, not zeroed first (every duration is
  // written); no thread-local storage to tear down.
  const int length = streamLength(code);
  double on_stack[kDurationsOnStack];
  std::unique_ptr<double[]> on_heap;
  double* us = on_stack;
  if (length > kDurationsOnStack) {
    on_heap.reset(new double[static_cast<size_t>(length)]);
    us = on_heap.get();
  }
  const BurstStream stream = withDurationsIn(code, us);
  ScanTables tables = scanTables(stream);
  int unread = 0;
  const int found = scanSignals(stream, tables, signals, max, &unread);
  if ((found > 0 && unread == 0) || !marksMostlyAlike(stream)) return found;
  // Marks of any length, where nothing else reads the code or where they read all of it and
  // the nominal marks left pairs unread (an edge-only capture's lead-in before frames that
  // also fit a row without lead-in).
  tables.any_marks = true;
  int unread_by_periods = 0;
  // Where the nominal marks found nothing, there is nothing to keep: read into `signals` itself.
  if (found == 0) return scanSignals(stream, tables, signals, max, &unread_by_periods);
  std::vector<Signal> by_periods(static_cast<size_t>(max > 0 ? max : 1));
  const int read = scanSignals(stream, tables, by_periods.data(), max, &unread_by_periods);
  if (read == 0 || unread_by_periods > 0) return found;
  std::copy(by_periods.begin(), by_periods.begin() + read, signals);
  return read;
}

}  // namespace burstlex
