// Test helper: case generation and expected decodes for encoder-made codes.
#include "burstlex/encoder_cases_for_test.h"

#include <algorithm>
#include <cstdio>

namespace burstlex {

using signal_encoder::IrFields;
using signal_encoder::Shape;

// A xorshift step: the same starting state gives the same cases. The state must not start at 0,
// since the shifts and XORs would keep it there and each draw would be 0.
uint32_t CaseRandom::next() {
  state ^= state << 13;
  state ^= state >> 7;
  state ^= state << 17;
  return static_cast<uint32_t>(state >> 16);
}

double CaseRandom::uniform(double lo, double hi) {
  // The divisor is 2^32, so the fraction runs from 0 up to but not including 1.
  return lo + (hi - lo) * (next() / 4294967296.0);
}

const std::vector<Shape>& allShapes() {
  static const std::vector<Shape> shapes = {
      Shape::kSingleFrame, Shape::kOnceAndRepeat, Shape::kRepeatOnly, Shape::kManyCopies,
      Shape::kSplitFrame,  Shape::kHalfCaught,    Shape::kRotated,    Shape::kRepeatFramesOnly};
  return shapes;
}

const char* shapeName(Shape shape) {
  switch (shape) {
    case Shape::kSingleFrame:
      return "single";
    case Shape::kOnceAndRepeat:
      return "once+repeat";
    case Shape::kRepeatOnly:
      return "repeat-only";
    case Shape::kManyCopies:
      return "many-copies";
    case Shape::kSplitFrame:
      return "split";
    case Shape::kHalfCaught:
      return "half-caught";
    case Shape::kRotated:
      return "rotated";
    case Shape::kRepeatFramesOnly:
      return "repeat-frames-only";
  }
  return "?";
}

// The order of the draws is part of a case: moving or adding one changes the fields that a given
// state yields. A field whose limit is 0 uses no draw, as upTo then returns without calling next.
IrFields randomFields(const std::string& protocol, CaseRandom* rng) {
  signal_encoder::FieldLimits limits;
  signal_encoder::fieldLimits(protocol, &limits);
  IrFields f;
  // Drawing from the difference and adding the minimum covers device_min to limits.device, both
  // included; the maximum must not be below the minimum.
  f.device = limits.device_min + rng->upTo(limits.device - limits.device_min);
  f.subdevice = rng->upTo(limits.subdevice);
  f.function = rng->upTo(limits.function);
  f.toggle = rng->upTo(limits.toggle);
  f.extra = rng->upTo(limits.extra);
  // Here E would be the complement of F. Flipping its lowest bit breaks that: for F = 0x12, E =
  // 0xED becomes 0xEC.
  if ((protocol == "NEC1-f16" || protocol == "NECx-f16") && f.extra == 255 - f.function) {
    f.extra ^= 1;
  }
  if (protocol == "NRC17" && f.function == 254 && f.device == 15 && f.subdevice == 15) {
    f.function = 0;
  }
  if (protocol == "Blaupunkt" && f.function == 63 && f.device == 7) f.function = 0;
  if (protocol == "NRC16" && f.function == 254 && f.device == 127) f.function = 0;
  // With D = 5 the mask is 31, so F keeps its low five bits.
  if (protocol == "Zenith") f.function &= (1u << f.device) - 1;  // D is F's width
  // The maker codes of Panasonic, JVC-48 and Denon-K make a Kaseikyo code one of theirs.
  if (protocol == "Kaseikyo" && (f.extra == 0x0220 || f.extra == 0x0301 || f.extra == 0x5432)) {
    // The flipped bit gives 0x0320, 0x0201 or 0x5532, none of which is in the list above.
    f.extra ^= 0x100;
  }
  return f;
}

bool carrierSplitsFraming(const std::string& protocol) {
  return protocol == "NEC2" || protocol == "Pioneer" || protocol == "NEC1";
}

// The carrier renames come before the shape's, so that both can apply: a single Pioneer frame
// without carrier becomes NEC2 and then NEC.
std::string expectedProtocol(const std::string& protocol, Shape shape, bool no_carrier) {
  std::string name = protocol;
  if (no_carrier && name == "Pioneer") name = "NEC2";
  if (no_carrier && name == "RCA-38") name = "RCA";
  if (no_carrier && name == "Sejin-1-56") name = "Sejin-1-38";
  if (shape == Shape::kSingleFrame) {
    if (name == "NEC1" || name == "NEC2") return "NEC";
    if (name == "NECx1" || name == "NECx2") return "NECx";
  }
  return name;
}

// Expects the result of expectedDecode, whose protocol name it replaces; the Kathrein case tests
// the name already replaced.
void expectShape(Shape shape, bool no_carrier, Decoded* want) {
  want->protocol = expectedProtocol(want->protocol, shape, no_carrier);
  // Kathrein's remotes send at least one repeat frame; its first frame alone is Dgtec's, D's
  // nibble and its complement one byte.
  if (shape == Shape::kSingleFrame && want->protocol == "Kathrein") {
    want->protocol = "Dgtec";
    // Puts the complement of D's low nibble into the high one: D = 5 gives 0xA5.
    want->device |= (~want->device & 15) << 4;
  }
}

namespace {

bool isNecFamily(const std::string& p) {
  // rfind from position 0 is a prefix test, so the NECx names and the -f16 variants count as well.
  return p.rfind("NEC", 0) == 0 || p == "Pioneer";
}

int32_t reverseByte(uint32_t v) {
  uint32_t out = 0;
  for (int i = 0; i < 8; ++i) out |= ((v >> i) & 1u) << (7 - i);
  return static_cast<int32_t>(out);
}

}  // namespace

// Builds the decode from the fields as encoded, before shape or habit is considered; expectShape
// and noteHabit adjust it afterwards. A field that the protocol does not have is reported as -1.
Decoded expectedDecode(const std::string& protocol, const IrFields& fields) {
  signal_encoder::FieldLimits limits;
  signal_encoder::fieldLimits(protocol, &limits);
  Decoded d;
  d.protocol = protocol;
  d.device = limits.has_device ? static_cast<int32_t>(fields.device) : -1;
  d.subdevice = limits.has_subdevice ? static_cast<int32_t>(fields.subdevice) : -1;
  d.obc = limits.has_function ? static_cast<int32_t>(fields.function) : -1;
  if (isNecFamily(protocol)) {
    // A subdevice that is the complement of the device counts as absent: D = 7 with S = 248
    // reports -1.
    if (d.device + d.subdevice == 255) d.subdevice = -1;
    // The complement of F with its bits reversed: F = 1 gives 254, which reverses to 127.
    d.hex[0] = reverseByte(255 - fields.function);
  }
  // StreamZap codes whose 2nd start bit is 1 (F below 64) are RC5-7F's bursts, which win.
  if (protocol == "StreamZap" && fields.function < 64) {
    d.protocol = "RC5-7F";
    d.device = static_cast<int32_t>(fields.device >> 1);
    // The device's lowest bit moves up to become bit 6 of the function: D = 5, F = 10 reads as
    // device 2, function 74.
    d.obc = static_cast<int32_t>(((fields.device & 1u) << 6) | fields.function);
  }
  if (protocol == "RECS80") d.hex[0] = static_cast<int32_t>(4 * (63 - fields.function));
  char misc[32] = "";
  // Each later snprintf that applies overwrites misc from its start, so a protocol's own format
  // replaces this toggle text. Formats that need the toggle as well, such as Nokia32's, write it
  // again.
  if (limits.toggle > 0) std::snprintf(misc, sizeof misc, "T=%u", fields.toggle);
  if (protocol == "Panasonic2") std::snprintf(misc, sizeof misc, "X=%u", fields.extra);
  if (protocol == "Samsung36" || protocol.find("-f16") != std::string::npos) {
    std::snprintf(misc, sizeof misc, "E=%u", fields.extra);
  }
  if (protocol == "Kaseikyo") std::snprintf(misc, sizeof misc, "M=0x%04X", fields.extra);
  if (protocol == "Nokia32") {
    std::snprintf(misc, sizeof misc, "T=%u X=%u", fields.toggle, fields.extra);
  }
  if (protocol == "RC6-M-28") {
    std::snprintf(misc, sizeof misc, "M=%u T=%u", fields.extra, fields.toggle);
  }
  if (protocol == "XMP") std::snprintf(misc, sizeof misc, "O=%u", fields.extra);
  if (protocol == "Teac-K") std::snprintf(misc, sizeof misc, "X=%u", fields.extra);
  if (protocol == "SharpDVD") std::snprintf(misc, sizeof misc, "E=%u", fields.extra);
  // With E = 0 the Sejin names keep whatever misc held before.
  if (protocol.rfind("Sejin", 0) == 0 && fields.extra != 0) {
    std::snprintf(misc, sizeof misc, "E=%u", fields.extra);
  }
  d.misc = misc;
  return d;
}

void noteHabit(signal_encoder::Habit habit, Decoded* want) {
  const char* note = habit == signal_encoder::Habit::kFirstHalf    ? "first half"
                     : habit == signal_encoder::Habit::kSecondHalf ? "second half"
                     : habit == signal_encoder::Habit::kNoLeadIn   ? "no lead-in"
                                                                   : nullptr;
  if (note == nullptr) return;
  // A space separates the note from earlier text: "T=1" becomes "T=1 first half".
  want->misc += want->misc.empty() ? note : std::string(" ") + note;
}

const std::vector<signal_encoder::Habit>& allHabits() {
  using signal_encoder::Habit;
  static const std::vector<Habit> habits = {Habit::kNone, Habit::kFirstHalf, Habit::kSecondHalf,
                                            Habit::kNoLeadIn};
  return habits;
}

signal_encoder::Habit randomHabit(CaseRandom* rng) {
  // Index 0 of allHabits must stay kNone, with three habits after it: the second draw picks among
  // indices 1 to 3, so each of those comes up about once in six.
  return rng->upTo(1) == 0 ? signal_encoder::Habit::kNone : allHabits()[1 + rng->upTo(2)];
}

double shortenLimitUs(const std::string& protocol) {
  // The share decides for marks under about 444 µs: a 300 µs mark allows 135, a 600 µs mark the
  // full 200.
  return std::min(200.0, 0.45 * signal_encoder::shortestMarkUs(protocol));
}

// The error text is not compared, though describe prints it.
bool sameDecode(const Decoded& got, const Decoded& want) {
  for (int i = 0; i < 4; ++i) {
    if (got.hex[i] != want.hex[i]) return false;
  }
  return got.protocol == want.protocol && got.device == want.device &&
         got.subdevice == want.subdevice && got.obc == want.obc && got.misc == want.misc;
}

std::string describe(const Decoded& d) {
  char text[256];
  // snprintf cuts the text off at 255 characters, so long misc or error texts cannot overrun the
  // buffer.
  std::snprintf(text, sizeof text, "%s D=%d S=%d F=%d hex=%d misc='%s' error='%s' at %s",
                d.protocol.c_str(), d.device, d.subdevice, d.obc, d.hex[0], d.misc.c_str(),
                d.error.c_str(), d.decodeText().c_str());
  return text;
}

double jitterLimit(const std::string& protocol) {
  if (protocol == "XMP") return 0.01;
  if (protocol == "Nokia32" || protocol == "Nokia12" || protocol == "Nokia") return 0.05;
  if (protocol == "PCTV" || protocol.rfind("Sejin", 0) == 0)
    return 0.06;  // runs of many equal units, from accurate captures
  return 0.15;
}

signal_encoder::Distortion randomDistortion(const std::string& protocol, CaseRandom* rng) {
  signal_encoder::Distortion d;
  d.jitter = rng->uniform(0, jitterLimit(protocol));
  // Negative skew shortens marks. One draw in four takes that side, limited by the protocol's
  // shortest mark; the others lengthen by up to 150 µs.
  d.skew_us = rng->upTo(3) == 0 ? -rng->uniform(0, shortenLimitUs(protocol)) : rng->uniform(0, 150);
  // Draws 0 to 3 and casts, so a LeadOut enumerator numbered above 3 would not be picked.
  d.lead_out = static_cast<signal_encoder::LeadOut>(rng->upTo(3));
  const double carrier = carrierSplitsFraming(protocol) ? 0.012 : 0.03;
  d.carrier_offset = rng->uniform(-carrier, carrier);
  // The offset above is drawn even when the carrier is then dropped, so both outcomes use the same
  // number of draws.
  d.no_carrier = rng->upTo(9) == 0;
  return d;
}

}  // namespace burstlex
