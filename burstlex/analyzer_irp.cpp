// Writing a generic reading in IRP notation, with durations in units of the measured unit.
#include "burstlex/analyzer_irp.h"

#include <cmath>
#include <cstdio>

namespace burstlex {

namespace {

constexpr size_t kMaxText = 127;

const char* codingLetters(BitCoding c) {
  switch (c) {
    case BitCoding::kPulseDistance:
      return "PD";
    case BitCoding::kPulseWidth:
      return "PW";
    case BitCoding::kBiphase:
      return "BP";
    case BitCoding::kPosition4:
      return "PP4-";
    case BitCoding::kPosition16:
      return "PP16-";
  }
  return "";
}

// A duration in units: one decimal below 10 units, whole units above; no trailing ".0".
std::string units(double us, double unit, bool space) {
  const double u = us / unit;
  char text[32];
  if (u < 9.95) {
    std::snprintf(text, sizeof text, "%s%.1f", space ? "-" : "", u);
    std::string s = text;
    if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0) s.resize(s.size() - 2);
    return s;
  }
  std::snprintf(text, sizeof text, "%s%.0f", space ? "-" : "", u);
  return text;
}

// A lead-out in ms: one decimal below 10 ms, whole ms above.
std::string milliseconds(double us) {
  char text[32];
  const double ms = us / 1000;
  if (ms < 9.95) {
    std::snprintf(text, sizeof text, "-%.1fm", ms);
  } else {
    std::snprintf(text, sizeof text, "-%.0fm", ms);
  }
  return text;
}

std::string bitspec(const MeasuredShape& m) {
  if (m.coding == BitCoding::kBiphase) return "<1,-1|-1,1>";
  const size_t symbols = m.symbols.size() / 2;
  std::string out = "<";
  for (size_t i = 0; i < symbols; ++i) {
    // Sixteen symbols are written as the page writes them: the first two, "...", the last.
    if (symbols == 16 && i >= 2 && i < 15) {
      if (i == 2) out += "...|";
      continue;
    }
    out += units(m.symbols[2 * i], m.unit, false) + "," + units(m.symbols[2 * i + 1], m.unit, true);
    out += i + 1 < symbols ? "|" : ">";
  }
  return out;
}

std::string value(const std::vector<uint8_t>& bits) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string out = "0x";
  const size_t lead = (4 - bits.size() % 4) % 4;  // zero bits that fill the first digit
  unsigned digit = 0;
  for (size_t i = 0; i < bits.size(); ++i) {
    digit = (digit << 1) | (bits[i] & 1u);
    if ((i + lead) % 4 == 3) {
      out += kDigits[digit];
      digit = 0;
    }
  }
  return out;
}

std::string repeatFrame(const MeasuredShape& m) {
  std::string out = ",(";
  for (size_t i = 0; i < m.repeat_frame.size(); ++i) {
    const bool space = i % 2 == 1;
    if (i > 0) out += ",";
    out += i + 1 == m.repeat_frame.size() ? milliseconds(m.repeat_frame[i])
                                          : units(m.repeat_frame[i], m.unit, space);
  }
  return out + ")*)";
}

std::string irp(const MeasuredShape& m, bool with_repeat_frame) {
  char general[64];
  std::snprintf(general, sizeof general, "{%.0fk,%.0f,msb}", m.frequency_hz / 1000.0, m.unit);
  std::string out = general + bitspec(m) + "(";
  if (m.lead_mark > 0) {
    out += units(m.lead_mark, m.unit, false) + "," + units(m.lead_space, m.unit, true) + ",";
  }
  char field[24];
  std::snprintf(field, sizeof field, "D:%zu,", m.bits.size());
  out += field;
  if (m.closing_mark > 0) out += units(m.closing_mark, m.unit, false) + ",";
  if (m.trailer_mark > 0) {
    out += units(m.trailer_space, m.unit, true) + "," + units(m.trailer_mark, m.unit, false) + ",";
  }
  out += milliseconds(m.lead_out);
  out += with_repeat_frame && !m.repeat_frame.empty() ? repeatFrame(m) : ")+";
  return out + "{D=" + value(m.bits) + "}";
}

}  // namespace

std::string readingName(const MeasuredShape& shape) {
  const size_t bits = shape.bits.size();
  return std::string("?") + codingLetters(shape.coding) + std::to_string(bits);
}

std::string readingIrp(const MeasuredShape& shape) {
  std::string out = irp(shape, true);
  if (out.size() > kMaxText) out = irp(shape, false);
  if (out.size() > kMaxText) out.resize(kMaxText);
  return out;
}

}  // namespace burstlex
