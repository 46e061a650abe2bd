// Fields checked against the frames, computed fields from the frames' definitions, free fields
// solved by the row's check, frames laid out into the once and repeat parts, the carrier chosen
// from the row's range.
#include "burstlex/protocol_render.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "burstlex/frame_render.h"

namespace burstlex {

namespace {

constexpr int32_t kUsualHz = 38000;           // the carrier most protocols use
constexpr double kAboveOpenRangeShare = 1.2;  // a range open upwards: this much above its floor
constexpr int kMostSolvedBits = 16;           // free bits a check may be searched over

struct SentBits {
  uint32_t bits[26] = {};
};

SentBits sentBitsOf(const Protocol& p) {
  SentBits sent;
  sentFieldBits(p.frame, sent.bits);
  if (p.has_repeat) sentFieldBits(p.repeat, sent.bits);
  if (p.has_wrapper) sentFieldBits(p.wrapper, sent.bits);
  return sent;
}

bool givenFieldsFit(const SentBits& sent, const RenderFields& in) {
  for (int slot = 0; slot < 26; ++slot) {
    if ((in.given & (1u << slot)) == 0) continue;
    if (sent.bits[slot] == 0 || (in.fields.value[slot] & ~sent.bits[slot]) != 0) return false;
  }
  return true;
}

// Every field the frames send, the given ones as given, the others from `free` bit by bit.
Fields fieldsWith(const SentBits& sent, const RenderFields& in, uint32_t free) {
  Fields f;
  for (int slot = 0; slot < 26; ++slot) {
    if (sent.bits[slot] == 0) continue;
    uint32_t value = 0;
    if ((in.given & (1u << slot)) != 0) {
      value = in.fields.value[slot];
    } else {
      for (uint32_t bit = 1; bit != 0; bit <<= 1) {
        if ((sent.bits[slot] & bit) == 0) continue;
        if (free & 1u) value |= bit;
        free >>= 1;
      }
    }
    f.value[slot] = value;
    f.known[slot] = sent.bits[slot];
  }
  return f;
}

int freeBitCount(const SentBits& sent, const RenderFields& in) {
  int count = 0;
  for (int slot = 0; slot < 26; ++slot) {
    if ((in.given & (1u << slot)) == 0) {
      for (uint32_t b = sent.bits[slot]; b != 0; b &= b - 1) ++count;
    }
  }
  return count;
}

// The fields the frame's definitions compute (a check byte, a parity nibble), in their order,
// unless the caller gave them.
void computeDefined(const FrameTemplate& frame, const SentBits& sent, uint32_t given, Fields* f) {
  for (const Definition& d : frame.definitions) {
    const int slot = letterSlot(d.letter);
    if ((given & (1u << slot)) != 0) continue;
    f->value[slot] = evaluate(d.program, *f) & sent.bits[slot];
  }
}

bool solveFields(const Protocol& p, const FrameTemplate& frame, const RenderFields& in,
                 Fields* out) {
  const SentBits sent = sentBitsOf(p);
  if (!givenFieldsFit(sent, in)) return false;
  RenderFields open = in;  // defined fields are computed, not searched
  for (const Definition& d : frame.definitions) open.given |= 1u << letterSlot(d.letter);
  const auto solved = [&](uint32_t values) {
    *out = fieldsWith(sent, open, values);
    computeDefined(frame, sent, in.given, out);
    return definitionsHold(frame.definitions, *out) &&
           (p.row->check == nullptr || p.row->check(*out));
  };
  if (p.row->check == nullptr) return solved(0);
  const int free = freeBitCount(sent, open);
  if (free > kMostSolvedBits) return false;
  for (uint32_t values = 0; values < (1u << free); ++values) {
    if (solved(values)) return true;
  }
  return false;
}

bool carrierInRange(const ProtocolRow& row, int32_t hz) {
  return hz >= row.min_hz && hz <= row.max_hz;
}

// Rows that send the same frames and differ in carrier (NEC2 and Pioneer, RCA and RCA-38).
bool sameFrames(const ProtocolRow& a, const ProtocolRow& b) {
  return a.unit_us == b.unit_us && hasFlag(a, kMsbFirst) == hasFlag(b, kMsbFirst) &&
         std::strcmp(a.coding, b.coding) == 0 && std::strcmp(a.frame, b.frame) == 0 &&
         std::strcmp(a.repeat, b.repeat) == 0 && std::strcmp(a.wrapper, b.wrapper) == 0;
}

// An earlier row of the same frames that takes this carrier would decode the rendering.
bool claimedEarlier(const Protocol& p, int32_t hz) {
  for (const Protocol& other : protocols()) {
    if (&other == &p) return false;
    if (sameFrames(*other.row, *p.row) && carrierInRange(*other.row, hz)) return true;
  }
  return false;
}

// The table keeps carrier ranges, not nominal carriers: the usual 38 kHz where the range
// holds it, else a carrier inside the range.
int32_t ownCarrier(const ProtocolRow& row) {
  if (carrierInRange(row, kUsualHz)) return kUsualHz;
  if (row.max_hz == std::numeric_limits<int32_t>::max()) {
    return static_cast<int32_t>(row.min_hz * kAboveOpenRangeShare);
  }
  return row.min_hz + (row.max_hz - row.min_hz) / 2;
}

int32_t carrierFor(const Protocol& p, int32_t wanted_hz) {
  if (wanted_hz > 0 && carrierInRange(*p.row, wanted_hz) && !claimedEarlier(p, wanted_hz)) {
    return wanted_hz;
  }
  return ownCarrier(*p.row);
}

// One frame: the values it fixes (XMP's T=0 and T=8) in place of any given, the free fields
// solved for it (a check byte may differ between frames that fix different values), laid out.
bool solveAndRender(const Protocol& p, const FrameTemplate& frame, const RenderFields& in,
                    RenderedPart* part) {
  RenderFields fixed = in;
  for (int slot = 0; slot < 26; ++slot) {
    if ((frame.assigned & (1u << slot)) == 0) continue;
    fixed.fields.value[slot] = frame.assigned_value[slot];
    fixed.given |= 1u << slot;
  }
  Fields fields;
  return solveFields(p, frame, fixed, &fields) && renderFrame(frame, fields, part);
}

std::vector<int32_t> roundedUs(const RenderedPart& part) {
  std::vector<int32_t> out;
  out.reserve(part.us.size());
  for (double us : part.us) out.push_back(static_cast<int32_t>(std::lround(us < 0 ? -us : us)));
  return out;
}

}  // namespace

const Protocol* protocolNamed(const char* name) {
  for (const Protocol& p : protocols()) {
    if (std::strcmp(p.row->name, name) == 0) return &p;
  }
  return nullptr;
}

bool renderProtocol(const Protocol& p, const RenderFields& in, int32_t wanted_hz,
                    RenderedCode* out) {
  RenderedPart once, repeat;
  if (p.has_wrapper && !solveAndRender(p, p.wrapper, in, &once)) return false;
  if (!solveAndRender(p, p.frame, in, &once)) return false;
  if (p.has_repeat) {
    if (!solveAndRender(p, p.repeat, in, &repeat)) return false;
  } else if (p.row->rule != RepeatRule::kOnce) {
    if (!solveAndRender(p, p.frame, in, &repeat)) return false;
  }
  out->frequency_hz = carrierFor(p, wanted_hz);
  out->once = roundedUs(once);
  out->repeat = roundedUs(repeat);
  return true;
}

}  // namespace burstlex
