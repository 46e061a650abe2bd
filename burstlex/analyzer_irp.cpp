// Writing a generic reading in IRP notation, with durations in units of the measured unit.
#include "burstlex/analyzer_irp.h"

#include <algorithm>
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
    case BitCoding::kRuns:
      return "NRZ";
  }
  return "";
}

// Every number of the text lies on a coarse grid, so that the jitter of a few per cent that
// learning hardware adds rarely moves it to another: captures of one shape read alike.
// Durations and the unit: steps of a tenth to a twentieth of the value (1.0 to 1.9 by 0.1, 2 to
// 4.8 by 0.2, 5 to 9.5 by 0.5, then the same times ten), at most 5% off; below one unit, tenths.
double onGrid(double v) {
  if (v <= 0) return 0;
  if (v < 1) return std::max(0.1, std::round(v * 10) / 10);
  const double decade = std::pow(10.0, std::floor(std::log10(v)));
  const double m = v / decade;
  const double step = m < 2 ? 0.1 : m < 5 ? 0.2 : 0.5;
  return std::round(m / step) * step * decade;
}

// The nearest of `steps` (from 1 up to 10) times a power of ten, the nearest by ratio.
double nearestStep(double v, const double* steps, size_t count) {
  if (v <= 0) return 0;
  const double decade = std::pow(10.0, std::floor(std::log10(v)));
  const double m = v / decade;
  double best = 1;
  for (size_t i = 0; i < count; ++i) {
    if (std::fabs(std::log(m / steps[i])) < std::fabs(std::log(m / best))) best = steps[i];
  }
  return best * decade;
}

// What each copy of a frame shows once (lead-in, closing mark, trailer, a repeat frame) is
// measured as often as there are copies, and so lies on steps of about a quarter: 1, 1.2, 1.5,
// 2, 2.5, 3, 4, 5, 6, 8 times a power of ten, at most 16% off.
double coarseOnGrid(double v) {
  static const double kSteps[] = {1, 1.2, 1.5, 2, 2.5, 3, 4, 5, 6, 8, 10};
  return nearestStep(v, kSteps, sizeof kSteps / sizeof kSteps[0]);
}

// A lead-out, which a receiver hardly measures and learning hardware often cuts or stretches,
// on steps of about a third: 1, 1.5, 2, 3, 4, 5, 7 ms times a power of ten, at most 22% off.
double leadOutOnGrid(double ms) {
  static const double kSteps[] = {1, 1.5, 2, 3, 4, 5, 7, 10};
  return nearestStep(ms, kSteps, sizeof kSteps / sizeof kSteps[0]);
}

// A number as short as it can be written: "5", "5.2", "0.35".
std::string shortNumber(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", v);
  std::string s = text;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s;
}

// A data duration in units.
std::string units(double us, double unit, bool space) {
  return (space ? "-" : "") + shortNumber(onGrid(us / unit));
}

// A duration of the frame around the data in units, and a lead-out in ms.
std::string frameUnits(double us, double unit, bool space) {
  return (space ? "-" : "") + shortNumber(coarseOnGrid(us / unit));
}

std::string milliseconds(double us) {
  return "-" + shortNumber(leadOutOnGrid(us / 1000)) + "m";
}

// The space lengths of a pulse-position code: the shortest and the step between them, each on
// the grid, so that the lengths stay evenly apart.
std::string positionSymbol(const MeasuredShape& m, size_t n) {
  const double base = onGrid(m.symbols[1] / m.unit);
  const double step = onGrid((m.symbols[3] - m.symbols[1]) / m.unit);
  return "1,-" + shortNumber(base + static_cast<double>(n) * step);
}

std::string bitspec(const MeasuredShape& m) {
  if (m.coding == BitCoding::kBiphase) return "<1,-1|-1,1>";
  if (m.coding == BitCoding::kRuns) return "<-1|1>";
  const size_t symbols = m.symbols.size() / 2;
  std::string out = "<";
  for (size_t i = 0; i < symbols; ++i) {
    // Sixteen symbols are written as the page writes them: the first two, "...", the last.
    if (symbols == 16 && i >= 2 && i < 15) {
      if (i == 2) out += "...|";
      continue;
    }
    const bool position = m.coding == BitCoding::kPosition4 || m.coding == BitCoding::kPosition16;
    if (position) {
      out += positionSymbol(m, i);
    } else {
      const std::string mark = units(m.symbols[2 * i], m.unit, false);
      const std::string space = units(m.symbols[2 * i + 1], m.unit, true);
      out += m.space_first ? space + "," + mark : mark + "," + space;
    }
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
                                          : frameUnits(m.repeat_frame[i], m.unit, space);
  }
  return out + ")*)";
}

std::string irp(const MeasuredShape& m, bool with_repeat_frame) {
  char general[64];
  std::snprintf(general, sizeof general, "{%.0fk,%.0f,msb}", m.frequency_hz / 1000.0,
                onGrid(m.unit));
  std::string out = general + bitspec(m) + "(";
  if (m.lead_mark > 0) out += frameUnits(m.lead_mark, m.unit, false) + ",";
  if (m.lead_space > 0) out += frameUnits(m.lead_space, m.unit, true) + ",";
  char field[24];
  std::snprintf(field, sizeof field, "D:%zu,", m.bits.size());
  out += field;
  if (m.closing_mark > 0) out += frameUnits(m.closing_mark, m.unit, false) + ",";
  if (m.trailer_mark > 0) {
    out += frameUnits(m.trailer_space, m.unit, true) + "," +
           frameUnits(m.trailer_mark, m.unit, false) + ",";
  }
  out += milliseconds(m.lead_out);
  out += with_repeat_frame && !m.repeat_frame.empty() ? repeatFrame(m) : ")+";
  return out + "{D=" + value(m.bits) + "}";
}

}  // namespace

MeasuredShape griddedShape(const MeasuredShape& m) {
  MeasuredShape g = m;
  g.unit = onGrid(m.unit);
  const bool position = m.coding == BitCoding::kPosition4 || m.coding == BitCoding::kPosition16;
  if (position && m.symbols.size() >= 4) {
    const double base = onGrid(m.symbols[1] / m.unit);
    const double step = onGrid((m.symbols[3] - m.symbols[1]) / m.unit);
    for (size_t i = 0; i < g.symbols.size(); ++i) {
      g.symbols[i] = (i % 2 == 0 ? 1.0 : base + static_cast<double>(i / 2) * step) * g.unit;
    }
  } else {
    for (double& v : g.symbols) v = onGrid(v / m.unit) * g.unit;
  }
  const auto frame = [&](double v) { return v > 0 ? coarseOnGrid(v / m.unit) * g.unit : 0; };
  g.lead_mark = frame(m.lead_mark);
  g.lead_space = frame(m.lead_space);
  g.closing_mark = frame(m.closing_mark);
  g.trailer_space = frame(m.trailer_space);
  g.trailer_mark = frame(m.trailer_mark);
  g.lead_out = leadOutOnGrid(m.lead_out / 1000) * 1000;
  for (size_t i = 0; i < g.repeat_frame.size(); ++i) {
    g.repeat_frame[i] = i + 1 == g.repeat_frame.size()
                            ? leadOutOnGrid(m.repeat_frame[i] / 1000) * 1000
                            : frame(m.repeat_frame[i]);
  }
  return g;
}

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
