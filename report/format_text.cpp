// Formatting texts for report slots.
#include "report/format_text.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// "00" to "99": the digits of a number are written two at a time.
constexpr std::array<char, 200> kDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (int i = 0; i < 100; ++i) {
    pairs[static_cast<size_t>(2 * i)] = static_cast<char>('0' + i / 10);
    pairs[static_cast<size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

// The decimal digits of `magnitude`, written to end at `end` (at most 20 characters);
// answers where they begin.
char* writeMagnitudeBefore(char* end, unsigned long long magnitude) {
  char* at = end;
  while (magnitude >= 100) {
    at -= 2;
    std::memcpy(at, &kDigitPairs[static_cast<size_t>(2 * (magnitude % 100))], 2);
    magnitude /= 100;
  }
  if (magnitude >= 10) {
    at -= 2;
    std::memcpy(at, &kDigitPairs[static_cast<size_t>(2 * magnitude)], 2);
  } else {
    *--at = static_cast<char>('0' + magnitude);
  }
  return at;
}

// The same for `value` with its sign.
char* writeDigitsBefore(char* end, long long value) {
  const unsigned long long magnitude = value < 0 ? 0ull - static_cast<unsigned long long>(value)
                                                 : static_cast<unsigned long long>(value);
  char* at = writeMagnitudeBefore(end, magnitude);
  if (value < 0) *--at = '-';
  return at;
}

// Writes an unsigned number in base 10 or 16 (upper case), at least `width`
// characters wide, padded with zeros or blanks.
void appendNumber(std::string& out, unsigned long long value, unsigned base, int width,
                  bool zeroPad, bool negative) {
  char digits[24];
  char* end = digits + sizeof digits;
  char* at = end;
  if (base == 10) {
    at = writeMagnitudeBefore(end, value);
  } else {
    do {
      *--at = "0123456789ABCDEF"[value % 16];
      value /= 16;
    } while (value != 0);
  }
  const int length = static_cast<int>(end - at) + (negative ? 1 : 0);
  if (!zeroPad && width > length) out.append(static_cast<size_t>(width - length), ' ');
  if (negative) out.push_back('-');
  if (zeroPad && width > length) out.append(static_cast<size_t>(width - length), '0');
  out.append(at, static_cast<size_t>(end - at));
}

#if defined(__SIZEOF_INT128__)

__extension__ typedef unsigned __int128 Wide;  // a compiler extension of GCC and Clang

constexpr uint64_t kPowersOfTen[] = {1,       10,       100,       1000,       10000,      100000,
                                     1000000, 10000000, 100000000, 1000000000, 10000000000};
constexpr int kMostDecimals = 10;
constexpr uint64_t kLeastSixDigits = 100000;
constexpr uint64_t kPastSixDigits = 1000000;

// "%g" (six significant digits, trailing zeros dropped) of a positive finite `value` that
// takes the fixed form, by exact integer arithmetic: `value` is m * 2^-shift exactly, so
// value * 10^k is (m * 10^k) / 2^shift, and its rounding to an integer (half to even, as the
// C library rounds the exact binary value) needs no floating-point step. False outside
// 0.0001 <= value < 999999.5, where "%g" may take the exponent form.
bool appendFixedGeneral(std::string& out, double value) {
  if (!(value >= 0.00001 && value < 1000000.0)) return false;
  // A normal double: value = (2^52 + fraction bits) * 2^(biased exponent - 1075).
  uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  const uint64_t mantissa = (bits & ((uint64_t{1} << 52) - 1)) | (uint64_t{1} << 52);
  const int shift = 1075 - static_cast<int>(bits >> 52);  // from 33 to 70 here
  const Wide half = Wide{1} << (shift - 1);
  // The decimals k that put value * 10^k in [10^5, 10^6): six digits before the point.
  int decimals = 5;
  for (;;) {
    const Wide whole = (Wide{mantissa} * kPowersOfTen[decimals]) >> shift;
    if (whole >= kPastSixDigits && decimals > 0) {
      --decimals;
    } else if (whole < kLeastSixDigits && decimals < kMostDecimals) {
      ++decimals;
    } else {
      break;
    }
  }
  const Wide scaled = Wide{mantissa} * kPowersOfTen[decimals];
  auto digits = static_cast<uint64_t>(scaled >> shift);
  if (digits < kLeastSixDigits || digits >= kPastSixDigits) return false;
  const Wide rest = scaled & ((Wide{1} << shift) - 1);
  if (rest > half || (rest == half && (digits & 1) != 0)) ++digits;
  if (digits == kPastSixDigits) {  // 9.999995 rounds to 10.0000: one decimal less
    digits = kLeastSixDigits;
    --decimals;
  }
  // From 999999.5 on and below 0.0001 "%g" takes the exponent form.
  if (decimals < 0 || decimals > 9) return false;
  char text[8];
  for (int i = 5; i >= 0; --i) {
    text[i] = static_cast<char>('0' + digits % 10);
    digits /= 10;
  }
  int kept = 6;  // the digits left once trailing zeros of the fraction are dropped
  while (kept > 6 - decimals && text[kept - 1] == '0') --kept;
  if (decimals >= 6) {  // below 1: "0." and zeros before the digits
    out.append("0.", 2);
    out.append(static_cast<size_t>(decimals - 6), '0');
    out.append(text, static_cast<size_t>(kept));
    return true;
  }
  const int integer = 6 - decimals;
  out.append(text, static_cast<size_t>(integer));
  if (kept > integer) {
    out.push_back('.');
    out.append(text + integer, static_cast<size_t>(kept - integer));
  }
  return true;
}

#else

bool appendFixedGeneral(std::string&, double) {
  return false;
}

#endif

// "%g" of `value`: directly where the fixed form and its digits are certain, else through
// the library.
void appendGeneral(std::string& out, double value) {
  if (std::isfinite(value)) {
    const size_t start = out.size();
    if (std::signbit(value)) out.push_back('-');
    const double magnitude = std::fabs(value);
    if (magnitude == 0) {
      out.push_back('0');
      return;
    }
    if (appendFixedGeneral(out, magnitude)) return;
    out.resize(start);
  }
  char text[32];
  const int length = std::snprintf(text, sizeof text, "%g", value);
  if (length > 0) out.append(text, static_cast<size_t>(length));
}

// Whether every conversion is one of "%d %u %X %s %%", with an optional zero
// flag and width, or a plain "%g".
bool isSimple(const char* format) {
  for (const char* f = format; *f != '\0'; ++f) {
    if (*f != '%') continue;
    ++f;
    if (*f == 'g') continue;
    if (*f == '0') ++f;
    while (*f >= '0' && *f <= '9') ++f;
    if (*f != 'd' && *f != 'u' && *f != 'X' && *f != 's' && *f != '%') return false;
  }
  return true;
}

void appendSimple(std::string& out, const char* format, va_list args) {
  for (const char* f = format; *f != '\0'; ++f) {
    if (*f != '%') {
      const char* literal = f;
      while (f[1] != '\0' && f[1] != '%') ++f;
      out.append(literal, static_cast<size_t>(f - literal + 1));
      continue;
    }
    ++f;
    const bool zeroPad = *f == '0';
    if (zeroPad) ++f;
    int width = 0;
    while (*f >= '0' && *f <= '9') width = width * 10 + (*f++ - '0');
    switch (*f) {
      case 'd': {
        const long long value = va_arg(args, int);
        const unsigned long long magnitude = value < 0
                                                 ? 0ull - static_cast<unsigned long long>(value)
                                                 : static_cast<unsigned long long>(value);
        appendNumber(out, magnitude, 10, width, zeroPad, value < 0);
        break;
      }
      case 'u':
        appendNumber(out, va_arg(args, unsigned), 10, width, zeroPad, false);
        break;
      case 'X':
        appendNumber(out, va_arg(args, unsigned), 16, width, zeroPad, false);
        break;
      case 'g':
        appendGeneral(out, va_arg(args, double));
        break;
      case 's': {
        const char* text = va_arg(args, const char*);
        const size_t length = std::strlen(text);
        if (static_cast<size_t>(width) > length) out.append(width - length, ' ');
        out.append(text, length);
        break;
      }
      default:
        out.push_back('%');
        break;
    }
  }
}

void appendThroughLibrary(std::string& out, const char* format, va_list args) {
  char small[256];
  va_list again;
  va_copy(again, args);
  const int needed = std::vsnprintf(small, sizeof small, format, args);
  if (needed >= 0 && static_cast<size_t>(needed) < sizeof small) {
    out.append(small, static_cast<size_t>(needed));
  } else if (needed >= 0) {
    const size_t start = out.size();
    out.resize(start + static_cast<size_t>(needed) + 1);
    std::vsnprintf(&out[start], static_cast<size_t>(needed) + 1, format, again);
    out.resize(start + static_cast<size_t>(needed));
  }
  va_end(again);
}

}  // namespace

void appendFormattedV(std::string& out, const char* format, va_list args) {
  if (isSimple(format)) {
    appendSimple(out, format, args);
  } else {
    appendThroughLibrary(out, format, args);
  }
}

void appendDecimal(std::string& out, long long value) {
  char digits[24];
  char* const end = digits + sizeof digits;
  const char* start = writeDigitsBefore(end, value);
  out.append(start, static_cast<size_t>(end - start));
}

char* writeDecimal(char* out, long long value, int width) {
  char digits[24];
  char* const end = digits + sizeof digits;
  const char* start = writeDigitsBefore(end, value);
  const auto length = static_cast<size_t>(end - start);
  if (width > 0 && static_cast<size_t>(width) > length) {
    const size_t pad = static_cast<size_t>(width) - length;
    std::memset(out, ' ', pad);
    out += pad;
  }
  std::memcpy(out, start, length);
  return out + length;
}

void appendHex4(std::string& out, uint16_t value) {
  char text[4];
  out.append(text, static_cast<size_t>(writeHex4(text, value) - text));
}

char* writeHex4(char* out, uint16_t value) {
  const char* const digits = "0123456789ABCDEF";
  out[0] = digits[value >> 12];
  out[1] = digits[(value >> 8) & 15];
  out[2] = digits[(value >> 4) & 15];
  out[3] = digits[value & 15];
  return out + 4;
}

void appendFormatted(std::string& out, const char* format, ...) {
  va_list args;
  va_start(args, format);
  appendFormattedV(out, format, args);
  va_end(args);
}

std::string formatted(const char* format, ...) {
  std::string out;
  va_list args;
  va_start(args, format);
  appendFormattedV(out, format, args);
  va_end(args);
  return out;
}
