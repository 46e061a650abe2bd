// Depth-first reading of a frame: each template segment is laid onto the observed durations,
// adjacent segments of one level (bi-phase half-bits, a space before the lead-out) adding up
// to one observed duration.
#include "burstlex/frame_match.h"

#include <cstddef>

#include "burstlex/timing.h"
#include "burstlex/timing_fit.h"

namespace burstlex {

namespace {

constexpr int kSearchBudget = 4000;  // segments laid per frame attempt, against pathological input
// Bi-phase half-bits can be read two ways where tolerances overlap; the reading whose timing
// fits best wins, and one fitting this well (2% rms) ends the search.
constexpr double kGoodResidual = 0.0004;

// Where the reading stands: the observed duration `pos` and the nominal µs laid onto it so far.
struct Cursor {
  int pos = 0;
  double laid_us = 0;
  bool open = false;      // some segment lies on duration pos
  bool lead_out = false;  // the open run holds the lead-out
  bool started = false;   // a segment has been laid
  double elapsed_us = 0;  // nominal µs since the frame's start
  bool missing = false;
  TimingFit fit;
};

struct Search {
  const BurstStream& stream;
  const FrameTemplate& frame;
  FieldCheck check;
  int length;
  int budget;
  FrameMatch* match;
  bool found = false;
  double best_residual = 0;
};

bool closeRun(const Search& s, Cursor* c) {
  const double observed = durationAt(s.stream, c->pos);
  const bool mark = isMarkIndex(c->pos);
  bool fits = false;
  if (c->lead_out) {
    const bool at_end = isPartEnd(s.stream, c->pos);
    fits = leadOutFits(c->laid_us, observed, at_end, s.frame.longest_symbol_space_us);
    if (at_end && observed <= kMissingUs) c->missing = true;
  } else {
    fits = durationFits(c->laid_us, observed, mark);
    addToFit(&c->fit, c->laid_us, observed, mark);
  }
  ++c->pos;
  c->open = false;
  return fits;
}

// Whether the open run still fits in its observed duration. A run that ends a part may yet
// take in a lead-out, which such a gap accepts at any length.
bool mayGrow(const Search& s, const Cursor& c) {
  if (isPartEnd(s.stream, c.pos)) return true;
  return durationAt(s.stream, c.pos) >= shortestFit(c.laid_us, isMarkIndex(c.pos));
}

// Lays one signed segment onto the durations.
bool lay(Search* s, Cursor* c, double us, bool lead_out) {
  if (--s->budget < 0) return false;
  const bool mark = us > 0;
  const double length = mark ? us : -us;
  c->elapsed_us += length;
  if (c->open && isMarkIndex(c->pos) == mark) {
    c->laid_us += length;
    c->lead_out = c->lead_out || lead_out;
    return c->lead_out || mayGrow(*s, *c);
  }
  if (c->open && !closeRun(*s, c)) return false;
  if (c->pos >= s->length) return false;
  if (isMarkIndex(c->pos) != mark) return !c->started && !mark;  // a frame's leading space
  c->open = true;
  c->started = true;
  c->laid_us = length;
  c->lead_out = lead_out;
  return lead_out || mayGrow(*s, *c);
}

uint32_t reverseBits(uint32_t bits, int width) {
  uint32_t out = 0;
  for (int i = 0; i < width; ++i) out |= ((bits >> i) & 1u) << (width - 1 - i);
  return out;
}

// The field value of `width` bits as sent (first bit sent in bit width-1 of `sent`).
uint32_t fieldBits(const Step& step, uint32_t sent) {
  uint32_t bits = step.msb ? sent : reverseBits(sent, step.width);
  if (step.complement) bits = ~bits;
  return step.width >= 32 ? bits : bits & ((1u << step.width) - 1u);
}

bool matchStep(Search* s, std::size_t index, Cursor c, const Fields& fields);

bool finishField(Search* s, std::size_t index, const Cursor& c, const Fields& fields,
                 uint32_t sent) {
  const Step& step = s->frame.steps[index];
  const uint32_t bits = fieldBits(step, sent);
  if (step.letter == 0) return bits == step.constant && matchStep(s, index + 1, c, fields);
  Fields next = fields;
  return mergeField(&next, step.letter, bits, step.width, step.shift) &&
         matchStep(s, index + 1, c, next);
}

// Whether every symbol of the coding begins with a mark (pulse-distance codings).
bool symbolsBeginWithMark(const Coding& coding) {
  for (int value = 0; value < coding.symbol_count; ++value) {
    if (coding.length[value] == 0 || coding.us[value][0] <= 0) return false;
  }
  return true;
}

// Before the next symbol of a field: when every symbol begins with a mark and a space is open,
// the next symbol's first segment closes that space whatever its value. A space that cannot
// fit makes each value fail at that one segment; this answers so at once, the budget charged
// for those segments as if they had been laid.
bool nextSymbolFails(Search* s, const Coding& coding, const Cursor& c) {
  if (!c.open || isMarkIndex(c.pos) || c.lead_out || !symbolsBeginWithMark(coding)) return false;
  if (durationFits(c.laid_us, durationAt(s->stream, c.pos), false)) return false;
  s->budget -= coding.symbol_count;
  return true;
}

bool matchSymbols(Search* s, std::size_t index, int symbol, uint32_t sent, const Cursor& c,
                  const Fields& fields) {
  const Step& step = s->frame.steps[index];
  const Coding& coding = s->frame.coding[step.coding];
  if (symbol * coding.bits_per_symbol == step.width) {
    return finishField(s, index, c, fields, sent);
  }
  if (symbol > 0 && nextSymbolFails(s, coding, c)) return false;
  for (int value = 0; value < coding.symbol_count; ++value) {
    Cursor next = c;
    bool laid = true;
    for (int k = 0; laid && k < coding.length[value]; ++k) {
      laid = lay(s, &next, coding.us[value][k], false);
    }
    const uint32_t more = (sent << coding.bits_per_symbol) | static_cast<uint32_t>(value);
    if (laid && matchSymbols(s, index, symbol + 1, more, next, fields)) return true;
    if (s->budget < 0) return false;
  }
  return false;
}

bool finishFrame(Search* s, Cursor c, const Fields& fields) {
  if (c.open && !closeRun(*s, &c)) return false;
  if (!fitIsPlausible(c.fit)) return false;
  if (s->check != nullptr && !s->check(fields)) return false;
  const double residual = fitResidual(c.fit);
  if (!s->found || residual < s->best_residual) {
    s->found = true;
    s->best_residual = residual;
    s->match->fields = fields;
    s->match->end = c.pos;
    s->match->lead_out_missing = c.missing;
  }
  return residual <= kGoodResidual;  // good enough: stop looking for a better reading
}

bool matchStep(Search* s, std::size_t index, Cursor c, const Fields& fields) {
  if (index == s->frame.steps.size()) return finishFrame(s, c, fields);
  const Step& step = s->frame.steps[index];
  switch (step.kind) {
    case StepKind::kDuration:
      return lay(s, &c, step.us, false) && matchStep(s, index + 1, c, fields);
    case StepKind::kLeadOut: {
      double gap = step.us;
      if (step.pad) gap = step.us > c.elapsed_us ? step.us - c.elapsed_us : 0.0;
      return lay(s, &c, -gap, true) && matchStep(s, index + 1, c, fields);
    }
    case StepKind::kField:
      return matchSymbols(s, index, 0, 0, c, fields);
  }
  return false;
}

}  // namespace

bool matchFrame(const BurstStream& stream, const FrameTemplate& frame, FieldCheck check, int start,
                const Fields& seed, FrameMatch* match) {
  const int length = streamLength(stream);
  if (start < 0 || start >= length || !isMarkIndex(start)) return false;
  const double first = durationAt(stream, start);
  if (first < shortestFit(frame.first_mark_min_us, true) ||
      first > longestFit(frame.first_mark_max_us, true)) {
    return false;
  }
  Search s{stream, frame, check, length, kSearchBudget, match};
  Cursor c;
  c.pos = start;
  matchStep(&s, 0, c, seed);
  return s.found;
}

}  // namespace burstlex
