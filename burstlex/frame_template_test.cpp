// The IRP frame reader: durations, fields, constants, the local coding and the lead-out.
#include "burstlex/frame_template.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "burstlex/protocol_compile.h"
#include "burstlex/protocol_table.h"

namespace burstlex {
namespace {

// Feeds frame bodies and codings as text to parseFrame and parseCoding, then checks the steps,
// masks and µs values they compile to, or that they refuse the text. The coding built here, a
// one-unit mark with a space of one or three units, serves most cases. Its units become µs when it
// is parsed, so a frame may be read with another unit without changing its symbols. One case goes
// through the protocol table instead and compiles each of its rows.
Coding pulseDistance() {
  Coding c;
  EXPECT_TRUE(parseCoding("<1,-1|1,-3>", 564, &c));
  return c;
}

TEST(FrameTemplate, NecFrame) {
  FrameTemplate f;
  ASSERT_TRUE(parseFrame("16,-8,D:8,S:8,F:8,~F:8,1,^108m", pulseDistance(), 564, false, &f));
  // The checks below index the steps, so a wrong count must end the test here.
  ASSERT_EQ(f.steps.size(), 8u);
  EXPECT_DOUBLE_EQ(f.steps[0].us, 16 * 564);
  EXPECT_DOUBLE_EQ(f.steps[1].us, -8 * 564);
  EXPECT_EQ(f.steps[2].letter, 'D');
  EXPECT_EQ(f.steps[5].letter, 'F');
  EXPECT_TRUE(f.steps[5].complement);
  EXPECT_EQ(f.steps[7].kind, StepKind::kLeadOut);
  EXPECT_TRUE(f.steps[7].pad);
  // The m suffix gives 108000 µs whatever the unit; a padded lead-out holds the whole frame's
  // extent, not the gap.
  EXPECT_DOUBLE_EQ(f.steps[7].us, 108000);
  EXPECT_EQ(f.letters, (1u << ('D' - 'A')) | (1u << ('S' - 'A')) | (1u << ('F' - 'A')));
  EXPECT_DOUBLE_EQ(f.longest_symbol_space_us, 3 * 564);
  // All-ones frame: 24 + 32 * 4 + 1 units before the pad.
  EXPECT_DOUBLE_EQ(shortestLeadOut(f), 108000 - 153 * 564);
}

// Every form of number a duration may take reads as strtod reads it, plain integers included.
TEST(FrameTemplate, DurationNumbersReadAsStrtod) {
  // Up to 15 plain digits take the parser's own integer path. 9007199254740993 (2^53 + 1) has 16
  // and goes to strtod, as do fractions, exponents and hexadecimal.
  const char* numbers[] = {"16",
                           "-8",
                           "0",
                           "-0",
                           "007",
                           "-4.5",
                           "13.8",
                           "1e1",
                           "-2E1",
                           "0x10",
                           "-0x1p4",
                           "123456789012345",
                           "1234567890123456789",
                           "9007199254740993",
                           "1.",
                           "-.5"};
  for (const char* number : numbers) {
    // The u suffix keeps the number unscaled, and the closing -100 gives the lead-out without
    // which parseFrame returns false.
    const std::string text = std::string("1,") + number + "u,1,-100";
    FrameTemplate f;
    ASSERT_TRUE(parseFrame(text.c_str(), pulseDistance(), 564, false, &f)) << number;
    const double expected = std::strtod(number, nullptr);
    EXPECT_EQ(f.steps[1].us, expected) << number;
    // -0.0 compares equal to 0.0, so only the sign bit shows whether "-0" kept its sign.
    EXPECT_EQ(std::signbit(f.steps[1].us), std::signbit(expected)) << number;
  }
}

TEST(FrameTemplate, FieldForms) {
  FrameTemplate f;
  Coding c = pulseDistance();
  // With a unit of 100, -4.5 becomes -450 µs while -68u stays -68.
  ASSERT_TRUE(parseFrame("1,~F:1:6,F:-6,254:8,-68u,-4.5,-45m", c, 100, false, &f));
  EXPECT_EQ(f.steps[1].shift, 6);
  EXPECT_EQ(f.steps[1].width, 1);
  EXPECT_TRUE(f.steps[2].msb);  // F:-6 is msb first
  EXPECT_EQ(f.steps[2].width, 6);
  EXPECT_EQ(f.steps[3].letter, 0);
  EXPECT_EQ(f.steps[3].constant, 254u);
  EXPECT_DOUBLE_EQ(f.steps[4].us, -68);
  EXPECT_DOUBLE_EQ(f.steps[5].us, -450);
  EXPECT_EQ(f.steps[6].kind, StepKind::kLeadOut);  // the last space is the lead-out
  EXPECT_DOUBLE_EQ(f.steps[6].us, 45000);
}

TEST(FrameTemplate, LocalCodingAndFourSymbols) {
  Coding rc6;
  ASSERT_TRUE(parseCoding("-1,1|1,-1", 444, &rc6));
  FrameTemplate f;
  ASSERT_TRUE(parseFrame("6,-2,1:1,<-2,2|2,-2>(T:1),D:8,^107m", rc6, 444, true, &f));
  EXPECT_EQ(f.steps[3].coding, 1);
  // Symbol 1 of the local coding starts with a mark of 2 × 444 µs.
  EXPECT_DOUBLE_EQ(f.coding[1].us[1][0], 888);
  EXPECT_EQ(f.steps[4].coding, 0);
  Coding four;
  ASSERT_TRUE(parseCoding("1,-1|1,-2|2,-1|2,-2", 600, &four));
  EXPECT_EQ(four.bits_per_symbol, 2);
  EXPECT_FALSE(parseFrame("D:3,1,-50", four, 600, true, &f)) << "3 bits in 2-bit symbols";
}

// A space that fits one symbol's window, skew allowed, fits no other's where the windows lie
// apart: the reading need not try the rest.
TEST(FrameTemplate, SymbolSpacesApart) {
  struct Case {
    const char* coding;
    double unit;
    bool apart;
  } cases[] = {
      {"1,-1|1,-3", 564, true},   // 564 and 1692 µs
      {"1,-4|1,-5", 100, false},  // 400 and 500 µs, within each other's skew
      {"1,-1|2,-1", 600, false},  // pulse width: one space
      {"1,-1|-1,1", 889, false},  // bi-phase: not mark-and-space pairs
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.coding);
    Coding coding;
    ASSERT_TRUE(parseCoding(c.coding, c.unit, &coding));
    EXPECT_EQ(coding.spaces_apart, c.apart);
  }
}

TEST(FrameTemplate, DefinitionsAndRangesAfterTheBody) {
  FrameTemplate f;
  ASSERT_TRUE(parseFrame("8,-4,M:8,X:4,D:4,G:8,1,-173{X=M:4^M:4:4,G=X+16*D}[D:0..9]",
                         pulseDistance(), 432, false, &f));
  ASSERT_EQ(f.definitions.size(), 2u);
  EXPECT_EQ(f.definitions[1].letter, 'G');
  ASSERT_EQ(f.ranges.size(), 1u);
  EXPECT_EQ(f.steps.back().kind, StepKind::kLeadOut);
  // Definitions must come before ranges: after the closing bracket only the end of the text is
  // accepted.
  EXPECT_FALSE(parseFrame("D:8,1,-10[D:0..9]{C=D}", pulseDistance(), 432, false, &f));
  EXPECT_FALSE(parseFrame("D:8,1,-10{C=D+}", pulseDistance(), 432, false, &f));
}

// A row whose text does not parse would be left out of the table without a word.
TEST(FrameTemplate, EveryRowOfTheTableCompiles) {
  int count = 0;
  const ProtocolRow* rows = protocolRows(&count);
  for (int i = 0; i < count; ++i) {
    Protocol p;
    EXPECT_TRUE(compileProtocol(rows[i], &p)) << rows[i].name;
  }
  EXPECT_EQ(protocols().size(), static_cast<size_t>(count));
}

TEST(FrameTemplate, RefusesWhatItDoesNotKnow) {
  const Coding c = pulseDistance();
  FrameTemplate f;
  // In order: no item, no lead-out, a zero width, no number, bits 30 to 37 of a 32-bit field, an
  // expression as a field, a mark at the end.
  const char* bad[] = {"",           "16,-8,D:8",   "16,-8,D:0,-10", "16,x,-10",
                       "D:8:30,-10", "(D^S):8,-10", "16,-8,D:8,1"};
  for (const char* text : bad) EXPECT_FALSE(parseFrame(text, c, 564, false, &f)) << text;
  Coding out;
  // One symbol carries no bit, and three are no power of two.
  EXPECT_FALSE(parseCoding("1,-1", 564, &out));
  EXPECT_FALSE(parseCoding("1,-1|1,-3|2,-1", 564, &out));
}

}  // namespace
}  // namespace burstlex
