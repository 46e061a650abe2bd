// The scan over a learned code: at each pair that can begin a frame, the protocols are tried
// in the table's order (those the start index leaves, see start_index.h); a match swallows the
// repeats that follow it.
#include "burstlex/signal_scan.h"

#include <cstring>

#include "burstlex/frame_match.h"
#include "burstlex/start_index.h"

namespace burstlex {

namespace {

bool carrierFits(const ProtocolRow& row, int32_t hz) {
  if (hz <= 0) return !row.needs_carrier;
  return hz >= row.min_hz && hz <= row.max_hz;
}

// A first frame begins a part or follows a gap; this keeps the tail of a frame caught
// half-way from being read as a shorter protocol.
bool mayStartAt(const BurstStream& s, const Protocol& p, int pair) {
  if (pair == 0 || pair == s.once_pairs) return true;
  return durationAt(s, 2 * pair - 1) >= p.min_gap_us;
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
Fields signalFields(const Protocol& p, Fields f) {
  uint32_t kept = letterBit('D') | letterBit('S') | letterBit('F');
  for (const char* c = p.row->misc; *c != '\0'; ++c) {
    if (isFieldLetter(*c)) kept |= letterBit(*c);
  }
  kept &= ~(p.frame.assigned | p.repeat.assigned);
  const char toggle = toggleLetter(p);
  if (toggle != 0) kept &= ~letterBit(toggle);
  for (int slot = 0; slot < 26; ++slot) {
    if ((kept & (1u << slot)) == 0) {
      f.value[slot] = 0;
      f.known[slot] = 0;
    }
  }
  return f;
}

const Fields kNoFields;

// Two captures of one duration differ by the jitter of both.
constexpr double kSameDurationRatio = 1.4;
constexpr double kSameDurationSlackUs = 100;

bool firstFrame(const BurstStream& s, const Protocol& p, int start, FrameMatch* m) {
  const FieldCheck check = p.row->check;
  const Fields& none = kNoFields;
  if (p.has_wrapper && matchFrame(s, p.wrapper, nullptr, start, none, m)) start = m->end;
  if (matchFrame(s, p.frame, check, start, none, m)) return true;
  return p.row->repeat_may_start && p.has_repeat && matchFrame(s, p.repeat, check, start, none, m);
}

// Takes in the frames that repeat the signal: repeat frames, copies of the first frame (the
// toggle may differ) and a closing wrapper frame.
void swallowRepeats(const BurstStream& s, const Protocol& p, Signal* sig, int* end) {
  const char toggle = toggleLetter(p);
  const Fields seed = signalFields(p, sig->fields);
  const Fields& none = kNoFields;
  for (;;) {
    FrameMatch m;
    if (p.has_repeat && matchFrame(s, p.repeat, p.row->check, *end, seed, &m)) {
      ++sig->repeats;
    } else if (matchFrame(s, p.frame, p.row->check, *end, seed, &m)) {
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

bool tryProtocol(const BurstStream& s, const Protocol& p, int pair, Signal* sig) {
  FrameMatch m;
  if (!firstFrame(s, p, 2 * pair, &m)) return false;
  *sig = Signal{};
  sig->protocol = &p;
  sig->fields = m.fields;
  sig->start_pair = pair;
  sig->frames = 1;
  sig->first_end = m.end;
  sig->lead_out_missing = m.lead_out_missing;
  int end = m.end;
  swallowRepeats(s, p, sig, &end);
  const int pairs = codePairs(s);
  sig->end_pair = end / 2 < pairs ? end / 2 : pairs;
  return repeatRuleHolds(s, *sig);
}

// Rows that differ only in repetition (NEC, NEC2) read the same frames.
bool sameFraming(const ProtocolRow& a, const ProtocolRow& b) {
  return a.unit_us == b.unit_us && std::strcmp(a.frame, b.frame) == 0 &&
         std::strcmp(a.coding, b.coding) == 0;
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

// The protocols whose carrier range holds the code's carrier.
ProtocolSet carrierSet(const BurstStream& stream) {
  ProtocolSet set;
  const std::vector<Protocol>& list = protocols();
  for (size_t i = 0; i < list.size() && i < static_cast<size_t>(ProtocolSet::kCapacity); ++i) {
    if (carrierFits(*list[i].row, stream.frequency_hz)) set.add(static_cast<int>(i));
  }
  return set;
}

// signalAt with the carrier's protocols found before.
bool signalFrom(const BurstStream& stream, int pair, const ProtocolSet& by_carrier,
                Signal* signal) {
  const std::vector<Protocol>& list = protocols();
  const StartIndex& index = startIndex();
  if (!index.usable) {
    for (const Protocol& p : list) {
      if (!carrierFits(*p.row, stream.frequency_hz) || !mayStartAt(stream, p, pair)) continue;
      if (tryProtocol(stream, p, pair, signal)) return true;
    }
    return false;
  }
  const ProtocolSet candidates = startCandidates(index, stream, pair, by_carrier);
  for (int w = 0; w < index.words; ++w) {
    for (uint64_t bits = candidates.words[w]; bits != 0; bits &= bits - 1) {
      const Protocol& p = list[static_cast<size_t>(64 * w + __builtin_ctzll(bits))];
      if (mayStartAt(stream, p, pair) && tryProtocol(stream, p, pair, signal)) return true;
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

}  // namespace

bool signalAt(const BurstStream& stream, int pair, Signal* signal) {
  return signalFrom(stream, pair, carrierSet(stream), signal);
}

int findSignals(const BurstStream& code, Signal* signals, int max) {
  thread_local std::vector<double> us;
  const BurstStream stream = withDurations(code, &us);
  int found = 0;
  int pair = 0;
  const int pairs = codePairs(stream);
  const ProtocolSet by_carrier = carrierSet(stream);
  Signal sig;  // filled whole by each signal found (tryProtocol)
  while (pair < pairs) {
    if (!signalFrom(stream, pair, by_carrier, &sig)) {
      ++pair;
      continue;
    }
    int seen = -1;
    for (int i = 0; i < found && seen < 0; ++i) seen = sameSignal(signals[i], sig) ? i : -1;
    if (seen >= 0) {
      nameAsRepeating(stream, &signals[seen]);
    } else if (found == 1 && caughtHalfway(stream, signals[0], sig)) {
      signals[0] = sig;
    } else if (found < max) {
      signals[found++] = sig;
    }
    pair = sig.end_pair > pair ? sig.end_pair : pair + 1;
  }
  return found;
}

}  // namespace burstlex
