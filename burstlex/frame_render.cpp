// Laying out a frame's steps as durations: fields become symbols of their coding, first bit
// sent first; ^ lead-outs pad the frame to its extent.
#include "burstlex/frame_render.h"

namespace burstlex {

namespace {

uint32_t lowMask(int width) {
  return width >= 32 ? 0xFFFFFFFFu : (1u << width) - 1u;
}

void emit(RenderedPart* part, double us, double* elapsed) {
  if (us == 0) return;
  *elapsed += us < 0 ? -us : us;
  std::vector<double>& out = part->us;
  if (!out.empty() && (out.back() > 0) == (us > 0)) {
    out.back() += us;
  } else if (!out.empty() || us > 0) {
    out.push_back(us);
  }
}

uint32_t reverseBits(uint32_t bits, int width) {
  uint32_t out = 0;
  for (int i = 0; i < width; ++i) out |= ((bits >> i) & 1u) << (width - 1 - i);
  return out;
}

// The field's bits in the order they are sent: the first bit sent in bit width-1.
uint32_t sentBits(const Step& step, const Fields& fields) {
  const uint32_t mask = lowMask(step.width);
  uint32_t bits = step.letter == 0 ? step.constant : fieldValue(fields, step.letter) >> step.shift;
  if (step.complement) bits = ~bits;
  bits &= mask;
  return step.msb ? bits : reverseBits(bits, step.width);
}

void emitField(const FrameTemplate& frame, const Step& step, const Fields& fields,
               RenderedPart* part, double* elapsed) {
  const Coding& coding = frame.coding[step.coding];
  const uint32_t sent = sentBits(step, fields);
  const int symbols = step.width / coding.bits_per_symbol;
  const uint32_t symbolMask = lowMask(coding.bits_per_symbol);
  for (int i = symbols - 1; i >= 0; --i) {
    const uint32_t value = (sent >> (i * coding.bits_per_symbol)) & symbolMask;
    for (int k = 0; k < coding.length[value]; ++k) emit(part, coding.us[value][k], elapsed);
  }
}

}  // namespace

bool renderFrame(const FrameTemplate& frame, const Fields& fields, RenderedPart* part) {
  double elapsed = 0;
  for (const Step& step : frame.steps) {
    switch (step.kind) {
      case StepKind::kDuration:
        emit(part, step.us, &elapsed);
        break;
      case StepKind::kField:
        emitField(frame, step, fields, part, &elapsed);
        break;
      case StepKind::kLeadOut: {
        const double gap = step.pad ? step.us - elapsed : step.us;
        if (gap <= 0) return false;
        emit(part, -gap, &elapsed);
        break;
      }
    }
  }
  return true;
}

void sentFieldBits(const FrameTemplate& frame, uint32_t (&bits)[26]) {
  for (const Step& step : frame.steps) {
    if (step.kind != StepKind::kField || step.letter == 0) continue;
    bits[letterSlot(step.letter)] |= lowMask(step.width) << step.shift;
  }
}

}  // namespace burstlex
