// Function-code numbering: pure arithmetic on small non-negative integers.
#include "report/function_code.h"

#include <cstdio>

#include "report/format_text.h"

int efc(int64_t x) {
  // (x div 32 + 8x) mod 256, with 8x taken modulo 256 first so no x overflows.
  const int64_t y = ((x / 32) % 256 + 8 * (x % 32)) % 256;
  const int z = static_cast<int>(y) ^ 0x51;
  return (99 - z + 256) % 256;
}

int reverseByte(int v) {
  v = ((v & 0xF0) >> 4) | ((v & 0x0F) << 4);
  v = ((v & 0xCC) >> 2) | ((v & 0x33) << 2);
  v = ((v & 0xAA) >> 1) | ((v & 0x55) << 1);
  return v;
}

int necEfc(int obc) {
  return efc(reverseByte(255 - obc));
}

std::array<int, 2> thomsonEfc(int obc, int t) {
  return {efc(reverseByte(63 - obc)), efc(reverseByte(127 - 2 * obc - t))};
}

int recs80Efc(int obc) {
  return efc(4 * (63 - obc));
}

std::string efcText(const std::vector<int>& values) {
  std::string text;
  appendEfcText(text, values.data(), values.size());
  return text;
}

void appendEfcText(std::string& text, const int* values, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    if (i > 0) text.push_back('_');
    const int value = values[i];
    if (value >= 0 && value <= 999) {  // every EFC number: exactly three digits
      const char digits[3] = {static_cast<char>('0' + value / 100),
                              static_cast<char>('0' + value / 10 % 10),
                              static_cast<char>('0' + value % 10)};
      text.append(digits, sizeof digits);
    } else {
      appendFormatted(text, "%03d", value);
    }
  }
}
