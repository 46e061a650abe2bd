// "%g" and the hex form written directly must read exactly as the C library writes them.
#include "report/format_text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

namespace {

std::string libraryG(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

TEST(FormatText, GeneralFormMatchesPrintf) {
  const double values[] = {
      // zeros, signs, whole numbers, trailing zeros dropped
      0.0, -0.0, 1.0, -1.0, 2.5, -2.5, 10.0, 100.0, 0.1, 0.5, 38.0, 40.0, 36.7, -38.0289,
      // six digits exactly, and the seventh rounding them
      123456.0, 123456.4, 123456.6, 999999.0, 999999.4, 99999.95, 9.999995, 9.9999949, 0.99999949,
      0.99999951, 1.0000005, 1.0000015,
      // halves exactly representable: ties go to the even digit
      100000.5, 100001.5, 123456.5, 12345.25, 12345.75, 1234.5625, 0.000123455,
      // the edges of the fixed form: 0.0001 and 999999.5 and just around them
      0.0001, 0.00010000005, 0.0000999999, 0.00009999995, 0.0000999999949, 999999.5, 999999.49999,
      1000000.0, 1e-5, 9.99999e-6,
      // outside the fixed form: exponents, large and tiny values, infinities, NaN
      1e6, 1.5e7, -2.5e12, 1e100, DBL_MAX, DBL_MIN, 4.9e-324, 1e-300,
      std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
      std::numeric_limits<double>::quiet_NaN(),
      // carriers of the real kind, in kHz
      1000.0 / (107 * 0.241246), 1000.0 / (109 * 0.241246), 1000.0 / (1 * 0.241246),
      1000.0 / (65535 * 0.241246)};
  for (const double value : values) {
    EXPECT_EQ(formatted("%g", value), libraryG(value)) << libraryG(value);
    EXPECT_EQ(formatted("[%g|%d]", value, 7), "[" + libraryG(value) + "|7]");
  }
}

// Powers of ten and their neighbours, where the number of digits before the point changes.
TEST(FormatText, GeneralFormMatchesPrintfAroundPowersOfTen) {
  for (int exponent = -6; exponent <= 7; ++exponent) {
    const double power = std::pow(10.0, exponent);
    double below = power, above = power;
    for (int step = 0; step < 40; ++step) {
      EXPECT_EQ(formatted("%g", below), libraryG(below));
      EXPECT_EQ(formatted("%g", above), libraryG(above));
      below = std::nextafter(below, 0.0);
      above = std::nextafter(above, DBL_MAX);
    }
    for (const double scale : {0.9999995, 0.99999949, 0.99999951, 1.0000005}) {
      EXPECT_EQ(formatted("%g", power * scale), libraryG(power * scale));
    }
  }
}

// Many values of every magnitude of the fixed form, seven and more digits each.
TEST(FormatText, GeneralFormMatchesPrintfOverManyValues) {
  uint64_t state = 0x9E3779B97F4A7C15u;
  for (int i = 0; i < 200000; ++i) {
    state = state * 6364136223846793005u + 1442695040888963407u;
    const double unit = static_cast<double>(state >> 11) / 9007199254740992.0;  // [0, 1)
    const double value = std::pow(10.0, -5.0 + 12.0 * unit);
    ASSERT_EQ(formatted("%g", value), libraryG(value)) << value;
    const double rounded = std::round(value * 1e7) / 1e7;  // halves of the last digit
    ASSERT_EQ(formatted("%g", rounded), libraryG(rounded)) << rounded;
  }
}

TEST(FormatText, PaddedDecimalMatchesPrintf) {
  for (const long long value :
       {0ll, 7ll, -1ll, 999999ll, 1000000ll, -999999ll, 9999999ll, 10000000ll, -10000000ll,
        2147483647ll, -2147483648ll, 9223372036854775807ll, -9223372036854775807ll - 1}) {
    for (int width = 0; width <= 22; ++width) {
      char expected[64];
      std::snprintf(expected, sizeof expected, "%*lld", width, value);
      char written[64];
      const char* end = writeDecimal(written, value, width);
      ASSERT_EQ(std::string(written, static_cast<size_t>(end - written)), expected)
          << value << " in " << width;
    }
  }
}

// Written two digits at a time: every value to a few hundred thousand, and either side of each
// power of ten.
TEST(FormatText, DecimalMatchesPrintfOverManyValues) {
  std::vector<long long> values;
  for (long long value = -200000; value <= 200000; ++value) values.push_back(value);
  for (long long power = 10;; power *= 10) {
    for (const long long near : {power - 1, power, power + 1}) {
      values.push_back(near);
      values.push_back(-near);
    }
    if (power > LLONG_MAX / 10) break;
  }
  for (const long long value : values) {
    char expected[32];
    std::snprintf(expected, sizeof expected, "%lld", value);
    std::string written;
    appendDecimal(written, value);
    ASSERT_EQ(written, expected);
  }
}

TEST(FormatText, HexFormMatchesPrintf) {
  std::string text = "x";
  appendHex4(text, 0xBEEF);
  EXPECT_EQ(text, "xBEEF");
  for (uint32_t value = 0; value <= 0xFFFF; ++value) {
    char expected[8];
    std::snprintf(expected, sizeof expected, "%04X", value);
    std::string written;
    appendHex4(written, static_cast<uint16_t>(value));
    ASSERT_EQ(written, expected);
  }
}

}  // namespace
