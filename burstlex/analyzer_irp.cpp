// Writing a generic reading in IRP notation, with durations in units of the measured unit.
#include "burstlex/analyzer_irp.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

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

// The largest power of ten not above v (v > 0), from a table of literals within the range IR
// timings give, so that every platform finds the same one: some C libraries' pow(10, -2) is a bit
// above 0.01 (which puts 1.5 times it above 0.015), and log10 of a power of ten may lie below it.
double decadeOf(double v) {
  static const double kDecades[] = {1e-9, 1e-8, 1e-7, 1e-6, 1e-5, 1e-4, 1e-3, 1e-2, 1e-1, 1e0,
                                    1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9};
  const size_t count = sizeof kDecades / sizeof kDecades[0];
  if (v < kDecades[0] || v >= kDecades[count - 1] * 10) {
    return std::pow(10.0, std::floor(std::log10(v)));
  }
  size_t at = 0;
  while (at + 1 < count && kDecades[at + 1] <= v) ++at;
  return kDecades[at];
}

// Every number of the text lies on a coarse grid, so that the jitter of a few per cent that
// learning hardware adds rarely moves it to another: captures of one shape read alike.
// Durations and the unit: steps of a tenth to a twentieth of the value (1.0 to 1.9 by 0.1, 2 to
// 4.8 by 0.2, 5 to 9.5 by 0.5, then the same times ten), at most 5% off; below one unit, tenths.
double onGrid(double v) {
  if (v <= 0) return 0;
  if (v < 1) return std::max(0.1, std::round(v * 10) / 10);
  const double decade = decadeOf(v);
  const double m = v / decade;
  const double step = m < 2 ? 0.1 : m < 5 ? 0.2 : 0.5;
  return std::round(m / step) * step * decade;
}

// The nearest of `steps` (rising from 1 to 10) times a power of ten, the nearest by ratio (of
// two as near, the lower): one of the two steps around v.
double nearestStep(double v, const double* steps, size_t count) {
  if (v <= 0) return 0;
  const double decade = decadeOf(v);
  const double m = v / decade;
  size_t above = 0;
  while (above < count && steps[above] <= m) ++above;
  double best = steps[0];
  if (above == count) {
    best = steps[count - 1];
  } else if (above > 0) {
    const double below = steps[above - 1];
    best = std::fabs(std::log(m / steps[above])) < std::fabs(std::log(m / below)) ? steps[above]
                                                                                  : below;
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

// A text being written, which keeps counting past the room it has: `size` is the whole text's
// length, of which the first kRoom - 1 characters are kept.
constexpr size_t kRoom = 256;
struct Text {
  char data[kRoom];
  size_t size;  // plain data, so that a thread's texts need no constructor: set 0 to begin
};

void put(Text* t, char c) {
  if (t->size + 1 < kRoom) t->data[t->size] = c;
  ++t->size;
}

void put(Text* t, const char* s) {
  while (*s != '\0') put(t, *s++);
}

void putWhole(Text* t, uint64_t n) {
  char digits[20];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n != 0);
  while (count > 0) put(t, digits[--count]);
}

// Whether v, which times `scale` lies near whole + 0.5, rounds up: by its exact value, as glibc's
// printf rounds it (0.015 is stored as 0.01499... and gives "0.01"), a tie to the even neighbour.
// The product's rounding error is exact by fma, so the test needs no wider type (the long double
// of Windows' x87 is held to a double's precision) and no C library's printf.
bool roundsUpFromHalf(double v, double scale, double scaled, double whole) {
  const double error = std::fma(v, scale, -scaled);  // v * scale == scaled + error exactly
  const double above = scaled - (whole + 0.5);       // exact: the two lie within 1e-6
  if (above != -error) return above > -error;
  return std::fmod(whole, 2.0) != 0;
}

// v to `decimals` places (0 or 2), rounded as glibc's printf "%.*f" rounds it, the fraction's
// trailing zeros left out ("5", "5.2", "0.35"). Written directly in the plain range; printf
// writes the rest.
void putNumber(Text* t, double v, int decimals) {
  const double scale = decimals == 0 ? 1 : 100;
  const double scaled = v * scale;
  const double whole = std::floor(scaled);
  const bool near_half = std::fabs(scaled - whole - 0.5) <= 1e-6;
  if (v >= 0 && scaled < 1e9) {
    const bool up = near_half ? roundsUpFromHalf(v, scale, scaled, whole) : scaled - whole > 0.5;
    const uint64_t n = static_cast<uint64_t>(whole) + (up ? 1 : 0);
    if (decimals == 0) return putWhole(t, n);
    putWhole(t, n / 100);
    const unsigned cents = static_cast<unsigned>(n % 100);
    if (cents == 0) return;
    put(t, '.');
    put(t, static_cast<char>('0' + cents / 10));
    if (cents % 10 != 0) put(t, static_cast<char>('0' + cents % 10));
    return;
  }
  char text[400];
  std::snprintf(text, sizeof text, "%.*f", decimals, v);
  size_t end = std::strlen(text);
  if (decimals > 0) {
    while (end > 0 && text[end - 1] == '0') --end;
    if (end > 0 && text[end - 1] == '.') --end;
  }
  text[end] = '\0';
  put(t, text);
}

void putShort(Text* t, double v) {
  putNumber(t, v, 2);
}

// A data duration in units.
void putUnits(Text* t, double us, double unit, bool space) {
  if (space) put(t, '-');
  putShort(t, onGrid(us / unit));
}

// A duration of the frame around the data in units, and a lead-out in ms.
void putFrameUnits(Text* t, double us, double unit, bool space) {
  if (space) put(t, '-');
  putShort(t, coarseOnGrid(us / unit));
}

void putMilliseconds(Text* t, double us) {
  put(t, '-');
  putShort(t, leadOutOnGrid(us / 1000));
  put(t, 'm');
}

// The space lengths of a pulse-position code: the shortest and the step between them, each on
// the grid, so that the lengths stay evenly apart.
void putPositionSymbol(Text* t, const MeasuredShape& m, size_t n) {
  const double base = onGrid(m.symbols[1] / m.unit);
  const double step = onGrid((m.symbols[3] - m.symbols[1]) / m.unit);
  put(t, "1,-");
  putShort(t, base + static_cast<double>(n) * step);
}

void putBitspec(Text* t, const MeasuredShape& m) {
  if (m.coding == BitCoding::kBiphase) return put(t, "<1,-1|-1,1>");
  if (m.coding == BitCoding::kRuns) return put(t, "<-1|1>");
  const size_t symbols = m.symbols.size() / 2;
  const bool position = m.coding == BitCoding::kPosition4 || m.coding == BitCoding::kPosition16;
  put(t, '<');
  for (size_t i = 0; i < symbols; ++i) {
    // Sixteen symbols are written as the page writes them: the first two, "...", the last.
    if (symbols == 16 && i >= 2 && i < 15) {
      if (i == 2) put(t, "...|");
      continue;
    }
    if (position) {
      putPositionSymbol(t, m, i);
    } else {
      const double mark = m.symbols[2 * i], space = m.symbols[2 * i + 1];
      putUnits(t, m.space_first ? space : mark, m.unit, m.space_first);
      put(t, ',');
      putUnits(t, m.space_first ? mark : space, m.unit, !m.space_first);
    }
    put(t, i + 1 < symbols ? '|' : '>');
  }
}

void putValue(Text* t, const std::vector<uint8_t>& bits) {
  static const char kDigits[] = "0123456789ABCDEF";
  put(t, "0x");
  // The first digit holds what is left over of four bits, the others four each.
  const size_t count = bits.size();
  size_t i = 0;
  unsigned digit = 0;
  for (; i < count % 4; ++i) digit = (digit << 1) | (bits[i] & 1u);
  if (i > 0) put(t, kDigits[digit]);
  for (; i < count; i += 4) {
    put(t, kDigits[(bits[i] & 1u) << 3 | (bits[i + 1] & 1u) << 2 | (bits[i + 2] & 1u) << 1 |
                   (bits[i + 3] & 1u)]);
  }
}

void putRepeatFrame(Text* t, const MeasuredShape& m) {
  put(t, ",(");
  for (size_t i = 0; i < m.repeat_frame.size(); ++i) {
    const bool space = i % 2 == 1;
    if (i > 0) put(t, ',');
    if (i + 1 == m.repeat_frame.size()) {
      putMilliseconds(t, m.repeat_frame[i]);
    } else {
      putFrameUnits(t, m.repeat_frame[i], m.unit, space);
    }
  }
  put(t, ")*)");
}

// The text up to D's length: carrier, unit, the bit coding and the frame's lead-in.
void putHead(Text* t, const MeasuredShape& m) {
  put(t, '{');
  putNumber(t, m.frequency_hz / 1000.0, 0);
  put(t, "k,");
  putNumber(t, onGrid(m.unit), 0);
  put(t, ",msb}");
  putBitspec(t, m);
  put(t, '(');
  if (m.lead_mark > 0) {
    putFrameUnits(t, m.lead_mark, m.unit, false);
    put(t, ',');
  }
  if (m.lead_space > 0) {
    putFrameUnits(t, m.lead_space, m.unit, true);
    put(t, ',');
  }
  put(t, "D:");
}

// The text from D's length to its value: the frame's end, the repeat and "{D=".
void putTail(Text* t, const MeasuredShape& m, bool with_repeat_frame) {
  put(t, ',');
  if (m.closing_mark > 0) {
    putFrameUnits(t, m.closing_mark, m.unit, false);
    put(t, ',');
  }
  if (m.trailer_mark > 0) {
    putFrameUnits(t, m.trailer_space, m.unit, true);
    put(t, ',');
    putFrameUnits(t, m.trailer_mark, m.unit, false);
    put(t, ',');
  }
  putMilliseconds(t, m.lead_out);
  if (with_repeat_frame && !m.repeat_frame.empty()) {
    putRepeatFrame(t, m);
  } else {
    put(t, ")+");
  }
  put(t, "{D=");
}

// A piece written before, as much of it as was kept, and its whole length counted.
void put(Text* t, const Text& piece) {
  const size_t kept = std::min(piece.size, kRoom - 1);
  if (t->size < kRoom - 1) {
    std::memcpy(t->data + t->size, piece.data, std::min(kept, kRoom - 1 - t->size));
  }
  t->size += piece.size;
}

// What a shape's texts but its data are written from, laid out in a block of plain numbers that
// a shape's texts are known by: bit for bit the same, the texts are the same.
constexpr size_t kFrameTimes = 7;           // the unit, lead-in, closing mark, trailer, lead-out
constexpr size_t kMostSymbolTimes = 32;     // sixteen symbols of a mark and a space
constexpr size_t kMostRepeatTimes = 2 * 4;  // a ditto of four pairs (kMostDittoPairs)
struct ShapeKey {
  double times[kFrameTimes + kMostSymbolTimes + kMostRepeatTimes];
  int64_t coding, hz, space_first, symbols, repeats;
};

// False where the shape holds more durations than a key does.
bool keyOf(const MeasuredShape& m, ShapeKey* key) {
  if (m.symbols.size() > kMostSymbolTimes || m.repeat_frame.size() > kMostRepeatTimes) return false;
  std::memset(key, 0, sizeof *key);
  const double frame[kFrameTimes] = {m.unit,          m.lead_mark,    m.lead_space, m.closing_mark,
                                     m.trailer_space, m.trailer_mark, m.lead_out};
  double* at = std::copy(std::begin(frame), std::end(frame), key->times);
  at = std::copy(m.symbols.begin(), m.symbols.end(), at);
  std::copy(m.repeat_frame.begin(), m.repeat_frame.end(), at);
  key->coding = static_cast<int64_t>(m.coding);
  key->hz = m.frequency_hz;
  key->space_first = m.space_first ? 1 : 0;
  key->symbols = static_cast<int64_t>(m.symbols.size());
  key->repeats = static_cast<int64_t>(m.repeat_frame.size());
  return true;
}

// The texts of a shape but its data, which a remote's codes settled on one shape
// (settleShape) share: written once, and kept (keptTexts).
struct ShapeTexts {
  ShapeKey key;
  bool held;
  Text head, tail, short_tail;  // the tail with the repeat frame and without
};

void writeTexts(const MeasuredShape& m, ShapeTexts* texts) {
  texts->head.size = texts->tail.size = texts->short_tail.size = 0;
  putHead(&texts->head, m);
  putTail(&texts->tail, m, true);
  putTail(&texts->short_tail, m, false);
}

void putIrp(Text* t, const MeasuredShape& m, const ShapeTexts& texts, bool with_repeat_frame) {
  put(t, texts.head);
  putWhole(t, m.bits.size());
  put(t, with_repeat_frame ? texts.tail : texts.short_tail);
  putValue(t, m.bits);
  put(t, '}');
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

void writeReadingName(const MeasuredShape& shape, char* out, size_t room) {
  Text t;
  t.size = 0;
  put(&t, '?');
  put(&t, codingLetters(shape.coding));
  putWhole(&t, shape.bits.size());
  const size_t kept = std::min(t.size, room - 1);
  std::memcpy(out, t.data, kept);
  out[kept] = '\0';
}

// The texts of the last few shapes met in a thread, the oldest written over by the next new one:
// a run that goes back and forth between a few remotes finds each remote's texts.
constexpr size_t kShapeTextsKept = 8;
struct KeptTexts {
  ShapeTexts texts[kShapeTextsKept];
  size_t next;
};

// The texts of `shape`, known by `key`, from those kept or written anew in place of the oldest.
const ShapeTexts& keptTexts(const MeasuredShape& shape, const ShapeKey& key) {
  thread_local KeptTexts kept;  // plain data: no constructor to guard, nothing to destroy
  for (const ShapeTexts& texts : kept.texts) {
    if (texts.held && std::memcmp(&key, &texts.key, sizeof key) == 0) return texts;
  }
  ShapeTexts& texts = kept.texts[kept.next];
  kept.next = (kept.next + 1) % kShapeTextsKept;
  texts.key = key;
  texts.held = true;
  writeTexts(shape, &texts);
  return texts;
}

void writeReadingIrp(const MeasuredShape& shape, char* out, size_t room) {
  const ShapeTexts* texts = nullptr;
  std::unique_ptr<ShapeTexts> own;  // a shape of more durations than a key holds
  ShapeKey key;
  if (keyOf(shape, &key)) {
    texts = &keptTexts(shape, key);
  } else {
    own.reset(new ShapeTexts);
    writeTexts(shape, own.get());
    texts = own.get();
  }
  Text t;
  t.size = 0;
  putIrp(&t, shape, *texts, true);
  if (t.size > kMaxText) {
    t.size = 0;
    putIrp(&t, shape, *texts, false);
  }
  const size_t kept = std::min({t.size, kMaxText, room - 1});
  std::memcpy(out, t.data, kept);
  out[kept] = '\0';
}

std::string readingIrp(const MeasuredShape& shape) {
  char text[kMaxText + 1];
  writeReadingIrp(shape, text, sizeof text);
  return text;
}

}  // namespace burstlex
