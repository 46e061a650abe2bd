// Function-code numbering: the worked values of each transform and the EFC text.
#include "report/function_code.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <set>

namespace {

TEST(FunctionCode, EfcWorkedValues) {
  const struct {
    int64_t x;
    int efc;
  } cases[] = {{0, 18},   {1, 10},    {2, 34},   {85, 104}, {128, 14},
               {170, 95}, {255, 181}, {256, 10}, {300, 43}};
  for (const auto& c : cases) EXPECT_EQ(efc(c.x), c.efc) << "x = " << c.x;
}

// A set drops duplicates, so a collision would leave fewer than 256 members; 256 members from 0 to
// 255 leave no gap.
TEST(FunctionCode, EfcIsAPermutationOfTheByteValues) {
  std::set<int> seen;
  for (int x = 0; x < 256; ++x) seen.insert(efc(x));
  EXPECT_EQ(seen.size(), 256u);
  EXPECT_EQ(*seen.begin(), 0);
  EXPECT_EQ(*seen.rbegin(), 255);
}

TEST(FunctionCode, ReverseByteMirrorsTheBits) {
  EXPECT_EQ(reverseByte(1), 128);
  EXPECT_EQ(reverseByte(0x0F), 0xF0);
  // 0x12 is 00010010 and mirrors to 01001000, 0x48; 0xA5 reads the same both ways.
  EXPECT_EQ(reverseByte(0x12), 0x48);
  EXPECT_EQ(reverseByte(0xA5), 0xA5);
  for (int v = 0; v < 256; ++v) EXPECT_EQ(reverseByte(reverseByte(v)), v) << v;
}

// The values tie in with those of efc: 0 gives 181, which is efc(255), and 254 gives 14, which is
// efc(128).
TEST(FunctionCode, NecEfcWorkedValues) {
  const int cases[][2] = {{0, 181},  {1, 185},  {2, 183},   {8, 53},   {16, 117},
                          {18, 119}, {64, 165}, {128, 189}, {254, 14}, {255, 18}};
  for (const auto& c : cases) EXPECT_EQ(necEfc(c[0]), c[1]) << "obc = " << c[0];
}

// Only the second value depends on t: function 0 keeps 173, while 189 becomes 193.
TEST(FunctionCode, ThomsonEfcWorkedValues) {
  const int cases[][4] = {{0, 0, 173, 189}, {0, 1, 173, 193}, {1, 0, 177, 191},
                          {3, 1, 179, 194}, {5, 0, 176, 63},  {5, 1, 176, 67},
                          {12, 1, 44, 1},   {63, 0, 18, 14},  {63, 1, 18, 18}};
  for (const auto& c : cases) {
    // The parentheses keep the macro from splitting its argument at the comma inside the
    // template's angle brackets.
    EXPECT_EQ(thomsonEfc(c[0], c[1]), (std::array<int, 2>{c[2], c[3]}))
        << "obc = " << c[0] << ", t = " << c[1];
  }
}

// Functions 0 and 63 share Thomson's first values, 173 and 18, since mirroring six equal bits
// changes nothing.
TEST(FunctionCode, Recs80EfcWorkedValues) {
  // Not bit-reversed: recs80Efc(1) is 205 where the first Thomson value is 177.
  const int cases[][2] = {{0, 173}, {1, 205}, {3, 141}, {5, 77}, {32, 177}, {63, 18}};
  for (const auto& c : cases) EXPECT_EQ(recs80Efc(c[0]), c[1]) << "obc = " << c[0];
}

TEST(FunctionCode, EfcTextHasThreeDigitsPerValue) {
  EXPECT_EQ(efcText({18}), "018");
  EXPECT_EQ(efcText({173, 189}), "173_189");
  EXPECT_EQ(efcText({44, 1}), "044_001");
  EXPECT_EQ(efcText({0, 255, 7}), "000_255_007");
}

// The three digits are written without the C library; every value reads as "%03d" writes it.
TEST(FunctionCode, EfcTextIsWhatTheLibraryWrites) {
  // Three digits are a minimum, so long values are written whole; the 7 behind them shows that
  // writing goes on at the right place.
  for (int value : {INT_MIN, -1000, INT_MAX}) {
    char expected[32];
    std::snprintf(expected, sizeof expected, "%03d_%03d", value, 7);
    EXPECT_EQ(efcText({value, 7}), expected);
  }
  // The range crosses every change of width up to four digits; a minus sign counts towards the
  // three places, so -5 reads "-05".
  for (int value = -1000; value <= 1100; ++value) {
    char expected[32];
    std::snprintf(expected, sizeof expected, "%03d", value);
    ASSERT_EQ(efcText({value}), expected);
  }
}

}  // namespace
