// Windows-1252 to UTF-8 for JSON strings, and the JSON number grammar.
#include "report/json_text.h"

#include <cstdint>
#include <cstdio>

#include "report/glyph_names.h"

namespace {

// Windows-1252 bytes 0x80 to 0x9F; the five it leaves undefined keep their
// C1 code points, as the usual conversions do.
constexpr uint16_t kCodePoints80[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Three bytes are the longest form needed: the largest code in the table is 0x2122. For 0x20AC the
// parts are 0x2, 0x02 and 0x2C, giving E2 82 AC.
void appendUtf8(std::string& out, uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

void appendEscaped(std::string& out, uint32_t code) {
  switch (code) {
    case '"':
      out += "\\\"";
      return;
    case '\\':
      out += "\\\\";
      return;
    case '\n':
      out += "\\n";
      return;
    case '\t':
      out += "\\t";
      return;
    case '\r':
      out += "\\r";
      return;
    default:
      break;
  }
  // JSON demands escapes only below 0x20; 0x7F to 0x9F are escaped too, so no control character
  // stands raw in the output.
  if (code < 0x20 || (code >= 0x7F && code < 0xA0)) {
    // The escape takes six characters and the closing zero, as the codes that get here are below
    // 0xA0 and fill just four digits.
    char escape[8];
    std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(code));
    out += escape;
  } else {
    appendUtf8(out, code);
  }
}

size_t digitsFrom(std::string_view text, size_t at) {
  size_t end = at;
  while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
  return end - at;
}

// The integer part: "0" or a digit 1 to 9 and more digits, after an optional minus.
size_t integerPart(std::string_view text) {
  // Answers the length including the minus, or 0 when there is no valid integer part: "-12" gives
  // 3, "-" and "007" give 0. What follows is left to the callers, so "0x10" gives 1.
  const size_t sign = !text.empty() && text[0] == '-' ? 1 : 0;
  const size_t digits = digitsFrom(text, sign);
  if (digits == 0 || (digits > 1 && text[sign] == '0')) return 0;
  return sign + digits;
}

// Printable ASCII that a JSON string holds as it is; no key symbol is among it.
bool plainByte(uint8_t b) {
  return b >= 0x20 && b < 0x7F && b != '"' && b != '\\';
}

}  // namespace

void appendJsonString(std::string& out, std::string_view text) {
  out += '"';
  for (size_t at = 0; at < text.size(); ++at) {
    size_t end = at;
    while (end < text.size() && plainByte(static_cast<uint8_t>(text[end]))) ++end;
    if (end > at) {  // a run of plain text, copied whole
      out.append(text.data() + at, end - at);
      at = end;
      // A run that reaches the end leaves no byte to look at; without this the next line would
      // read past the text.
      if (at == text.size()) break;
    }
    const uint8_t b = static_cast<uint8_t>(text[at]);
    if (b == 0) break;
    // Key symbols come before the code-page table, since the ranges overlap: 0x87 becomes "`Play"
    // and not U+2021. The names hold only letters and underscores, so they need no escaping.
    if (const char* symbol = keySymbolName(b)) {
      out += '`';
      out += symbol;
    } else if (b >= 0x80 && b < 0xA0) {
      appendEscaped(out, kCodePoints80[b - 0x80]);
    } else {
      // From 0xA0 up, a Windows-1252 byte equals its code point.
      appendEscaped(out, b);
    }
  }
  out += '"';
}

// The same mapping as appendJsonString, but without quotes or escapes: a tab or line end passes
// through as it is.
void appendUtf8Text(std::string& out, std::string_view text) {
  for (const char c : text) {
    const uint8_t b = static_cast<uint8_t>(c);
    if (b == 0) break;
    if (const char* symbol = keySymbolName(b)) {
      out += '`';
      out += symbol;
    } else if (b >= 0x80 && b < 0xA0) {
      appendUtf8(out, kCodePoints80[b - 0x80]);
    } else {
      appendUtf8(out, b);
    }
  }
}

bool isJsonInteger(std::string_view text) {
  // The test for empty text is needed because integerPart answers 0 there, which would equal the
  // size.
  return !text.empty() && integerPart(text) == text.size();
}

bool isJsonNumber(std::string_view text) {
  size_t at = integerPart(text);
  if (at == 0) return false;
  if (at < text.size() && text[at] == '.') {
    const size_t digits = digitsFrom(text, at + 1);
    if (digits == 0) return false;
    at += 1 + digits;
  }
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    const size_t digits = digitsFrom(text, at);
    if (digits == 0) return false;
    at += digits;
  }
  // Anything left over makes it no number: "5.4.1" stops at 3 of its 5 characters.
  return at == text.size();
}
