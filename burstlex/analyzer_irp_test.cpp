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

}  // namespace
}  // namespace burstlex
