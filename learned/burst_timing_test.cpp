// Reading a learned code's carrier and bursts from the image.
#include "learned/burst_timing.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "report/format_text.h"

namespace {

// Durations read with one range check give what a bounded read of each word gives: inside
// the file, across its end (words past it read 0) and from offsets that wrap around.
TEST(BurstTiming, DurationsReadAsBoundedWords) {
  std::vector<uint8_t> bytes;
  for (int i = 0; i < 64; ++i) bytes.push_back(static_cast<uint8_t>(i * 37 + 11));
  bytes[10] = 0xFF;
  bytes[11] = 0xFF;
  const ConfigImage image{bytes.data(), static_cast<uint32_t>(bytes.size())};
  const double period = carrierPeriodUs(0xFFFF);
  struct Case {
    uint32_t data, count;
  };
  const Case cases[] = {{0, 32},          {10, 1}, {2, 0},           {50, 7},
                        {63, 3},          {64, 2}, {1000, 2},        {0xFFFFFFFEu, 3},
                        {0xFFFFFFFFu, 2}, {1, 31}, {0xFFFFFFF0u, 12}};
  for (const Case& c : cases) {
    std::vector<int32_t> expected;
    for (uint32_t i = 0; i < c.count; ++i) {
      expected.push_back(static_cast<int32_t>(be16At(image, c.data + 2 * i) * period));
    }
    EXPECT_EQ(burstDurations(image, c.data, c.count, period), expected) << c.data << " " << c.count;
  }
  // 0xFFFF words of 0xFFFF units each, truncated.
  EXPECT_EQ(burstDurations(image, 10, 1, period)[0], 1036112059);
}

// Every 16-bit word at carriers from the shortest to the longest period, as many at a time as
// the processor converts: each duration is its word times the period, truncated.
TEST(BurstTiming, EveryWordAtEveryScaleOfCarrier) {
  std::vector<uint8_t> bytes;
  for (uint32_t word = 0; word <= 0xFFFF; ++word) {
    bytes.push_back(static_cast<uint8_t>(word >> 8));
    bytes.push_back(static_cast<uint8_t>(word));
  }
  const ConfigImage image{bytes.data(), static_cast<uint32_t>(bytes.size())};
  for (const int carrier : {1, 3, 0x6D, 0x73, 0x1234, 0x8001, 0xFFFF}) {
    const double period = carrierPeriodUs(static_cast<uint16_t>(carrier));
    const std::vector<int32_t> durations = burstDurations(image, 0, 0x10000, period);
    for (uint32_t word = 0; word <= 0xFFFF; ++word) {
      const volatile double product = word * period;  // one word at a time
      ASSERT_EQ(durations[word], static_cast<int32_t>(product)) << carrier << " " << word;
    }
  }
}

// The Freq column of every carrier word reads as "%g" of the C library has it.
TEST(BurstTiming, EveryCarrierFrequencyFormatsAsPrintf) {
  char expected[64];
  for (uint32_t carrier = 1; carrier <= 0xFFFF; ++carrier) {
    const double khz =
        carrierFrequencyKhz(kLearnedWithCarrier, carrierPeriodUs(static_cast<uint16_t>(carrier)));
    std::snprintf(expected, sizeof expected, "%g", khz);
    ASSERT_EQ(formatted("%g", khz), expected) << carrier;
  }
  EXPECT_EQ(formatted("%g", carrierFrequencyKhz(kLearnedWithoutCarrier, 25.0)), "0");
}

}  // namespace
