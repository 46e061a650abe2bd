// The IRP text of a generic reading: its numbers written as printf's "%.0f" and "%.2f" round
// them (halves to even, on the double's exact value), the fraction's trailing zeros left out.
#include "burstlex/analyzer_irp.h"

#include <gtest/gtest.h>

#include <string>

namespace burstlex {
namespace {

// A pulse-distance shape of 8 bits, unit 500 µs, its lead-in mark `lead` units long.
MeasuredShape eightBits(int32_t hz, double lead) {
  MeasuredShape m;
  m.frequency_hz = hz;
  m.unit = 500;
  m.symbols = {500, 500, 500, 1500};
  m.lead_mark = lead * 500;
  m.lead_out = 40000;
  m.bits = {1, 0, 1, 1, 0, 0, 1, 0};
  return m;
}

TEST(AnalyzerIrp, NumbersRoundAsPrintfRoundsThem) {
  struct Case {
    int32_t hz;
    double lead;  // in units; the text puts it on steps of 1, 1.2, 1.5, 2 ... times ten
    const char* text;
  };
  const Case cases[] = {
      {38000, 8.3, "{38k,500,msb}<1,-1|1,-3>(8,D:8,-40m)+{D=0xB2}"},
      {38500, 16, "{38k,500,msb}<1,-1|1,-3>(15,D:8,-40m)+{D=0xB2}"},  // 38.5: to even
      {39500, 1.2, "{40k,500,msb}<1,-1|1,-3>(1.2,D:8,-40m)+{D=0xB2}"},
      {455, 0.015, "{0k,500,msb}<1,-1|1,-3>(0.01,D:8,-40m)+{D=0xB2}"},     // 0.015 lies below
      {36700, 0.025, "{37k,500,msb}<1,-1|1,-3>(0.03,D:8,-40m)+{D=0xB2}"},  // 0.025 above
      {56000, 0.12, "{56k,500,msb}<1,-1|1,-3>(0.12,D:8,-40m)+{D=0xB2}"},
      // The nearer step by ratio: 1.2 and 1.5 meet at 1.342, 8 and 10 at 8.94.
      {38000, 1.34, "{38k,500,msb}<1,-1|1,-3>(1.2,D:8,-40m)+{D=0xB2}"},
      {38000, 1.35, "{38k,500,msb}<1,-1|1,-3>(1.5,D:8,-40m)+{D=0xB2}"},
      {38000, 9.5, "{38k,500,msb}<1,-1|1,-3>(10,D:8,-40m)+{D=0xB2}"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(readingIrp(eightBits(c.hz, c.lead)), c.text) << c.hz << " Hz, lead-in " << c.lead;
  }
}

// A text too long for the report's 127 characters leaves out the repeat frame, then is cut.
TEST(AnalyzerIrp, LongTextsFitTheReport) {
  MeasuredShape m = eightBits(38000, 8);
  m.repeat_frame = {4000, 2000, 500, 70000};
  EXPECT_EQ(readingIrp(m), "{38k,500,msb}<1,-1|1,-3>(8,D:8,-40m,(8,-4,1,-70m)*){D=0xB2}");
  m.bits.assign(400, 1);
  const std::string text = readingIrp(m);
  EXPECT_EQ(text.size(), 127u);
  EXPECT_EQ(text.rfind("{38k,500,msb}<1,-1|1,-3>(8,D:400,-40m)+{D=0xFFFF", 0), 0u);
  char room[16];
  writeReadingIrp(m, room, sizeof room);
  EXPECT_STREQ(room, "{38k,500,msb}<1");
}

// The text of a shape is written from the shape alone, whatever shape was written before it:
// shapes that differ from another in one duration, flag or count each get their own text, and
// the other's text is the same before and after them.
TEST(AnalyzerIrp, EachShapeGetsItsOwnText) {
  const MeasuredShape base = eightBits(38000, 8);
  struct Case {
    const char* change;
    void (*apply)(MeasuredShape*);
  };
  const Case cases[] = {
      {"carrier", [](MeasuredShape* m) { m->frequency_hz = 40000; }},
      {"unit", [](MeasuredShape* m) { m->unit = 600; }},
      {"coding", [](MeasuredShape* m) { m->coding = BitCoding::kBiphase; }},
      {"a symbol", [](MeasuredShape* m) { m->symbols[3] = 1000; }},
      {"symbols",
       [](MeasuredShape* m) {
         m->symbols.insert(m->symbols.end(), {500, 2500});
       }},
      {"space first", [](MeasuredShape* m) { m->space_first = true; }},
      {"lead-in", [](MeasuredShape* m) { m->lead_mark = 2000; }},
      {"lead-in space", [](MeasuredShape* m) { m->lead_space = 2000; }},
      {"closing mark", [](MeasuredShape* m) { m->closing_mark = 500; }},
      {"trailer", [](MeasuredShape* m) { m->trailer_space = 5000, m->trailer_mark = 500; }},
      {"lead-out", [](MeasuredShape* m) { m->lead_out = 60000; }},
      {"ditto",
       [](MeasuredShape* m) {
         m->repeat_frame = {4000, 2000, 500, 70000};
       }},
      {"data", [](MeasuredShape* m) { m->bits.back() = 1; }},
      {"data length", [](MeasuredShape* m) { m->bits.push_back(1); }},
  };
  const std::string base_text = readingIrp(base);
  for (const Case& c : cases) {
    MeasuredShape changed = base;
    c.apply(&changed);
    const std::string text = readingIrp(changed);
    EXPECT_NE(text, base_text) << c.change;
    EXPECT_EQ(readingIrp(base), base_text) << c.change;
    EXPECT_EQ(readingIrp(changed), text) << c.change;
  }
  // More shapes than the texts kept of a thread's last ones: each still its own.
  for (const Case& c : cases) {
    MeasuredShape changed = base;
    c.apply(&changed);
    EXPECT_NE(readingIrp(changed), base_text) << c.change;
  }
  EXPECT_EQ(readingIrp(base), base_text);
}

}  // namespace
}  // namespace burstlex
