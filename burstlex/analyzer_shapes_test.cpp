// The reading shapes of a run: a shape as its text re-creates it writes the same text, a
// measured shape that fits a remembered one is written in it, and one that fits none, or is
// laid out otherwise, gets its own and is remembered.
#include "burstlex/analyzer_shapes.h"

#include <gtest/gtest.h>

#include <string>

#include "burstlex/analyzer_irp.h"
#include "burstlex/encoder_cases_for_test.h"

namespace burstlex {
namespace {

// A measured shape of `coding` with random durations around `unit`.
MeasuredShape randomShape(BitCoding coding, CaseRandom* rng) {
  MeasuredShape m;
  m.coding = coding;
  m.frequency_hz = 36000 + static_cast<int32_t>(rng->upTo(4000));
  m.unit = rng->uniform(150, 900);
  const double u = m.unit;
  switch (coding) {
    case BitCoding::kPulseDistance:
      m.symbols = {u, rng->uniform(0.6, 1.4) * u, u, rng->uniform(1.8, 4) * u};
      break;
    case BitCoding::kPulseWidth:
      m.symbols = {u, rng->uniform(0.6, 3) * u, rng->uniform(1.8, 3) * u, rng->uniform(0.6, 3) * u};
      break;
    case BitCoding::kBiphase:
    case BitCoding::kRuns:
      break;
    case BitCoding::kPosition4:
    case BitCoding::kPosition16: {
      const double base = rng->uniform(1, 8), step = rng->uniform(0.5, 3);
      for (int n = 0; n < (coding == BitCoding::kPosition4 ? 4 : 16); ++n) {
        m.symbols.insert(m.symbols.end(), {u, (base + n * step) * u});
      }
      break;
    }
  }
  if (rng->upTo(1) == 1) {
    m.lead_mark = rng->uniform(2, 20) * u;
    m.lead_space = rng->uniform(2, 10) * u;
  }
  if (coding != BitCoding::kPulseWidth && coding != BitCoding::kBiphase &&
      coding != BitCoding::kRuns) {
    m.closing_mark = rng->uniform(1, 3) * u;
  }
  if (rng->upTo(2) == 0) {
    m.trailer_space = rng->uniform(4, 12) * u;
    m.trailer_mark = rng->uniform(1, 3) * u;
  }
  m.lead_out = rng->uniform(4000, 120000);
  if (rng->upTo(2) == 0) m.repeat_frame = {rng->uniform(2, 20) * u, rng->uniform(20000, 100000)};
  for (int i = 0; i < 16; ++i) m.bits.push_back(static_cast<uint8_t>(rng->upTo(1)));
  return m;
}

MeasuredShape scaled(MeasuredShape m, double by) {
  m.unit *= by;
  for (double& v : m.symbols) v *= by;
  for (double* v :
       {&m.lead_mark, &m.lead_space, &m.closing_mark, &m.trailer_space, &m.trailer_mark}) {
    *v *= by;
  }
  return m;
}

const BitCoding kCodings[] = {BitCoding::kPulseDistance, BitCoding::kPulseWidth,
                              BitCoding::kBiphase,       BitCoding::kPosition4,
                              BitCoding::kPosition16,    BitCoding::kRuns};

TEST(ReadingShapes, AGriddedShapeWritesTheShapesText) {
  CaseRandom rng{2121};
  for (BitCoding coding : kCodings) {
    for (int round = 0; round < 500; ++round) {
      const MeasuredShape m = randomShape(coding, &rng);
      const MeasuredShape g = griddedShape(m);
      EXPECT_EQ(readingIrp(g), readingIrp(m));
      EXPECT_EQ(readingIrp(griddedShape(g)), readingIrp(m));
      EXPECT_DOUBLE_EQ(shapeMisfit(g, g), 0);
    }
  }
}

TEST(ReadingShapes, AShapeThatFitsIsWrittenInTheRememberedOne) {
  CaseRandom rng{2222};
  for (BitCoding coding : kCodings) {
    for (int round = 0; round < 200; ++round) {
      ShapeMemory memory;
      MeasuredShape first = randomShape(coding, &rng);
      const std::string first_text = readingIrp(first);
      settleShape(&memory, &first);
      ASSERT_EQ(memory.shapes.size(), 1u);
      EXPECT_EQ(readingIrp(first), first_text);  // the first shape is its own

      // Within the data's tolerance of what the first text re-creates: the first text's
      // numbers, the code's own bits.
      MeasuredShape near = scaled(memory.shapes[0], rng.uniform(0.93, 1.07));
      near.bits[0] ^= 1;
      const std::vector<uint8_t> near_bits = near.bits;
      settleShape(&memory, &near);
      EXPECT_EQ(near.bits, near_bits);
      EXPECT_EQ(readingIrp(near).substr(0, first_text.find("{D=")),
                first_text.substr(0, first_text.find("{D=")));
      EXPECT_EQ(memory.shapes.size(), 1u);

      // Beyond it, or laid out otherwise: a shape of its own, remembered.
      MeasuredShape far = scaled(memory.shapes[0], rng.upTo(1) == 0 ? 0.8 : 1.25);
      const std::string far_text = readingIrp(far);
      settleShape(&memory, &far);
      EXPECT_EQ(readingIrp(far), far_text);
      EXPECT_EQ(memory.shapes.size(), 2u);
      MeasuredShape other = memory.shapes[0];
      if (other.lead_mark > 0) {
        other.lead_mark = other.lead_space = 0;
      } else {
        other.lead_mark = other.lead_space = 5 * other.unit;
      }
      settleShape(&memory, &other);
      EXPECT_EQ(memory.shapes.size(), 3u);
    }
  }
}

// A code whose lead-out no copy shows takes the remembered one; a lead-out measured far from it
// makes a shape of its own.
TEST(ReadingShapes, ALostLeadOutFitsAny) {
  CaseRandom rng{2424};
  ShapeMemory memory;
  MeasuredShape first = randomShape(BitCoding::kPulseWidth, &rng);
  first.lead_out = 20000;
  settleShape(&memory, &first);
  MeasuredShape lost = memory.shapes[0];
  lost.lead_out = 100000;
  lost.lead_out_lost = true;
  settleShape(&memory, &lost);
  EXPECT_EQ(memory.shapes.size(), 1u);
  EXPECT_EQ(readingIrp(lost), readingIrp(first));
  MeasuredShape longer = memory.shapes[0];
  longer.lead_out = 100000;
  settleShape(&memory, &longer);
  EXPECT_EQ(memory.shapes.size(), 2u);
}

TEST(ReadingShapes, NoMemoryChangesNothing) {
  CaseRandom rng{2323};
  MeasuredShape m = randomShape(BitCoding::kPulseDistance, &rng);
  const std::string text = readingIrp(m);
  settleShape(nullptr, &m);
  EXPECT_EQ(readingIrp(m), text);
}

}  // namespace
}  // namespace burstlex
