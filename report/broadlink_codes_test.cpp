// The IR blaster's packet: units, the long form from 256 units on, the end
// bytes and the padding, read back by the test's own reader.
#include "report/broadlink_codes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "testing/export_readers.h"

namespace {

constexpr double kUnitUs = kBroadlinkUnitUs;

TEST(BroadlinkCodes, PacketsReadBackWithinOneUnit) {
  const std::vector<std::vector<int32_t>> presses = {
      {560, 560},
      {1, 16, 17, 8389, 8390, 100000},
      {9000, 4500, 560, 2152000},       // a final space over 0xFFFF units: the longest
      std::vector<int32_t>(200, 8400),  // the length word past one byte
  };
  for (const std::vector<int32_t>& press : presses) {
    std::vector<uint8_t> packet;
    ASSERT_TRUE(broadlinkPacket(press, &packet));
    EXPECT_EQ(packet.size() % 16, 0u);
    std::vector<int32_t> units;
    std::string error;
    ASSERT_TRUE(readBroadlinkPacket(base64Of(packet), &units, &error)) << error;
    ASSERT_EQ(units.size(), press.size());
    for (size_t i = 0; i < press.size(); ++i) {
      const double us = std::min<double>(press[i], kBroadlinkMostUnits * kUnitUs);
      EXPECT_LE(std::abs(units[i] * kUnitUs - us), kUnitUs) << press[i];
      EXPECT_GE(units[i], 1);
    }
  }
  std::vector<uint8_t> packet;
  EXPECT_FALSE(broadlinkPacket({9000, 2152000, 560, 20000}, &packet));
}

TEST(BroadlinkCodes, Base64) {
  EXPECT_EQ(base64Of({}), "");
  EXPECT_EQ(base64Of({0x26}), "Jg==");
  EXPECT_EQ(base64Of({0x26, 0x00}), "JgA=");
  EXPECT_EQ(base64Of({0x26, 0x00, 0x14}), "JgAU");
  EXPECT_EQ(base64Of({0xFB, 0xFF}), "+/8=");
}

}  // namespace
