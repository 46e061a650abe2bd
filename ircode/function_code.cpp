// Function-code numbering: pure arithmetic on small non-negative integers.
#include "ircode/function_code.h"

#include <cstdio>

#include "report/format_text.h"

// The protocol functions invert a function number, arrange its bits as that protocol needs and
// pass the result to efc, which yields 0..255. NEC and Thomson mirror the bits first, while RECS80
// only shifts them. The text functions then join such numbers with underscores.
int efc(int64_t x) {
  // (x div 32 + 8x) mod 256, with 8x taken modulo 256 first so no x overflows.
  const int64_t y = ((x / 32) % 256 + 8 * (x % 32)) % 256;
  const int z = static_cast<int>(y) ^ 0x51;
  // z can reach 255, and % keeps a minus sign, so 256 is added first. For x = 1, y is 8, z is 89
  // and the result is 10.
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
  for (const int value : values) {
    appendFormatted(text, text.empty() ? "%03d" : "_%03d", value);
  }
  return text;
}
