// Slots of the current row, the header line, rows and ERROR rows.
#include "report/report_row.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "report/glyph_names.h"

namespace {

constexpr const char* kHeaderLine =
    "Protocol\tDevice\tSubDev\tOBC\tEFC\tMisc\tDecode\tUDB\tFunction\tSequence\tKey\tPanel\t"
    "DevName\tTop\tFreq\tOnce\tRept\n";

constexpr Column kPerRowSlots[] = {Device, SubDev, OBC, EFC, Misc, Decode};

// Formats into `out`, growing it as far as the text needs: no text is cut short.
void formatInto(std::string& out, const char* format, va_list args) {
  char small[256];
  va_list again;
  va_copy(again, args);
  const int needed = std::vsnprintf(small, sizeof small, format, args);
  if (needed < 0) {
    out.clear();
  } else if (static_cast<size_t>(needed) < sizeof small) {
    out.assign(small, static_cast<size_t>(needed));
  } else {
    out.resize(static_cast<size_t>(needed) + 1);
    std::vsnprintf(&out[0], out.size(), format, again);
    out.resize(static_cast<size_t>(needed));
  }
  va_end(again);
}

}  // namespace

void setSlot(Report& report, Column column, std::string_view text) {
  Slot& slot = report.row.slots[column];
  slot.set = true;
  slot.text.assign(text.data(), text.size());
}

// Writes an unsigned number in base 10 or 16 (upper case), at least `width`
// digits wide, padded with zeros or blanks.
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

// The formats the report uses most ("%d", "%u", "%X", "%04X", "%03d", "%s" among
// literal text), written without the C library. Answers false, having consumed
// nothing that matters, for any other conversion; the caller then uses vsnprintf.
bool formatSimple(std::string& out, const char* format, va_list args) {
  for (const char* f = format; *f != '\0'; ++f) {
    if (*f != '%') continue;
    ++f;
    if (*f == '0') ++f;
    while (*f >= '0' && *f <= '9') ++f;
    if (*f != 'd' && *f != 'u' && *f != 'X' && *f != 's' && *f != '%') return false;
  }
  out.clear();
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
  return true;
}

void setSlotf(Report& report, Column column, const char* format, ...) {
  Slot& slot = report.row.slots[column];
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  if (!formatSimple(slot.text, format, args)) formatInto(slot.text, format, again);
  va_end(again);
  va_end(args);
  slot.set = true;
}

void unsetSlot(Report& report, Column column) {
  Slot& slot = report.row.slots[column];
  slot.set = false;
  slot.text.clear();
}

bool isSlotSet(const Report& report, Column column) {
  return report.row.slots[column].set;
}

void writeHeader(Report& report) {
  appendText(report.sink, kHeaderLine, std::strlen(kHeaderLine));
  flushIfFull(report.sink);
}

void writeRow(Report& report) {
  size_t room = kGlyphSlack + kColumnCount;
  for (const Slot& slot : report.row.slots) room += slot.text.size() * kLongestGlyph;
  const GlyphNameTable& table = glyphNames();
  char* out = reserveRoom(report.sink, room);
  for (int column = 0; column < kColumnCount; ++column) {
    if (column > 0) *out++ = '\t';
    const Slot& slot = report.row.slots[column];
    if (slot.set) out = transliterate(table, slot.text, out);
  }
  *out++ = '\n';
  commitRoom(report.sink, out);
  for (Column column : kPerRowSlots) unsetSlot(report, column);
  flushIfFull(report.sink);
}

void writeErrorRow(Report& report, const char* format, ...) {
  Slot& slot = report.row.slots[Protocol];
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  if (!formatSimple(slot.text, format, args)) formatInto(slot.text, format, again);
  va_end(again);
  va_end(args);
  slot.set = true;
  writeRow(report);
  unsetSlot(report, Protocol);
}
