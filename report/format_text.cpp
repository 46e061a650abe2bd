// Formatting texts for report slots.
#include "report/format_text.h"

#include <cstdio>
#include <cstring>

namespace {

// Writes an unsigned number in base 10 or 16 (upper case), at least `width`
// characters wide, padded with zeros or blanks.
void appendNumber(std::string& out, unsigned long long value, unsigned base, int width,
                  bool zeroPad, bool negative) {
  char digits[24];
  char* end = digits + sizeof digits;
  char* at = end;
  do {
    *--at = "0123456789ABCDEF"[value % base];
    value /= base;
  } while (value != 0);
  const int length = static_cast<int>(end - at) + (negative ? 1 : 0);
  if (!zeroPad && width > length) out.append(static_cast<size_t>(width - length), ' ');
  if (negative) out.push_back('-');
  if (zeroPad && width > length) out.append(static_cast<size_t>(width - length), '0');
  out.append(at, static_cast<size_t>(end - at));
}

// Whether every conversion is one of "%d %u %X %s %%", with an optional zero
// flag and width.
bool isSimple(const char* format) {
  for (const char* f = format; *f != '\0'; ++f) {
    if (*f != '%') continue;
    ++f;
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
