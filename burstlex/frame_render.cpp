// Laying out a frame's steps as durations: the bits of adjacent fields run into symbols of
// their coding (a symbol may carry bits of two fields), first bit sent first; ^ lead-outs pad
// the frame to its extent.
#include "burstlex/frame_render.h"

#include "burstlex/coding_states.h"

namespace burstlex {

namespace {

uint32_t lowMask(int width) {
  return width >= 32 ? 0xFFFFFFFFu : (1u << width) - 1u;
}

int bitLength(uint32_t value) {
  int bits = 0;
  while (bits < 32 && (value >> bits) != 0) ++bits;
  return bits;
}

struct Layout {
  RenderedPart* part;
  double elapsed = 0;
  uint32_t pending = 0;  // bits read into the symbol being filled, first sent uppermost
  int pending_bits = 0;
  int state = 0;  // of a coding of states: the one the next symbol stands in
};

void emit(Layout* out, double us) {
  if (us == 0) return;
  out->elapsed += us < 0 ? -us : us;
  std::vector<double>& durations = out->part->us;
  if (!durations.empty() && (durations.back() > 0) == (us > 0)) {
    durations.back() += us;
  } else if (!durations.empty() || us > 0) {
    durations.push_back(us);
  }
}

uint32_t reverseBits(uint32_t bits, int width) {
  uint32_t out = 0;
  for (int i = 0; i < width; ++i) out |= ((bits >> i) & 1u) << (width - 1 - i);
  return out;
}

// The bits the step sends: its own width, or as many as field L holds (X:L). False when that
// width lies outside the step's bounds or X's value does not fit in it.
bool stepWidth(const Step& step, const Fields& fields, int* width) {
  *width = step.width;
  if (step.width_letter == 0) return true;
  const uint32_t count = fieldValue(fields, step.width_letter);
  if (count < static_cast<uint32_t>(step.min_width) || count > static_cast<uint32_t>(step.width)) {
    return false;
  }
  *width = static_cast<int>(count);
  return step.letter == 0 || (fieldValue(fields, step.letter) & ~lowMask(*width)) == 0;
}

// The field's bits in the order they are sent: the first bit sent in bit width-1.
uint32_t sentBits(const Step& step, const Fields& fields, int width) {
  uint32_t bits = step.letter == 0 ? step.constant : fieldValue(fields, step.letter) >> step.shift;
  if (step.complement) bits = ~bits;
  bits &= lowMask(width);
  return step.msb ? bits : reverseBits(bits, width);
}

bool emitField(const FrameTemplate& frame, const Step& step, const Fields& fields, Layout* out) {
  int width = 0;
  if (!stepWidth(step, fields, &width)) return false;
  const CodingStates* states = frame.states;
  const uint32_t sent = sentBits(step, fields, width);
  for (int i = width - 1; i >= 0; --i) {
    const Coding& coding =
        states != nullptr ? states->coding[out->state] : frame.coding[step.coding];
    out->pending = (out->pending << 1) | ((sent >> i) & 1u);
    if (++out->pending_bits < coding.bits_per_symbol) continue;
    for (int k = 0; k < coding.length[out->pending]; ++k) emit(out, coding.us[out->pending][k]);
    if (states != nullptr) out->state = states->next[out->state][out->pending];
    out->pending = 0;
    out->pending_bits = 0;
  }
  return true;
}

bool inRanges(const FrameTemplate& frame, const Fields& fields) {
  for (const FieldRange& range : frame.ranges) {
    const uint32_t value = fieldValue(fields, range.letter);
    if (value < range.min || value > range.max) return false;
  }
  return true;
}

}  // namespace

bool renderFrame(const FrameTemplate& frame, const Fields& fields, RenderedPart* part) {
  if (!inRanges(frame, fields)) return false;
  Layout out{part};
  for (const Step& step : frame.steps) {
    // A symbol left half filled by the fields before (no row of the table does so).
    if (step.kind != StepKind::kField && out.pending_bits != 0) return false;
    switch (step.kind) {
      case StepKind::kDuration:
        emit(&out, step.us);
        break;
      case StepKind::kField:
        if (!emitField(frame, step, fields, &out)) return false;
        break;
      case StepKind::kLeadOut: {
        const double gap = step.pad ? step.us - out.elapsed : step.us;
        if (gap <= 0) return false;
        emit(&out, -gap);
        break;
      }
    }
  }
  return out.pending_bits == 0;
}

void sentFieldBits(const FrameTemplate& frame, uint32_t (&bits)[26]) {
  for (const Step& step : frame.steps) {
    if (step.kind != StepKind::kField) continue;
    if (step.letter != 0) bits[letterSlot(step.letter)] |= lowMask(step.width) << step.shift;
    // X:L sends L as the count of X's bits.
    if (step.width_letter != 0) {
      bits[letterSlot(step.width_letter)] |= lowMask(bitLength(static_cast<uint32_t>(step.width)));
    }
  }
}

}  // namespace burstlex
