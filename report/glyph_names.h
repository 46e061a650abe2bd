// The glyph-name table: how each byte of a text is written into a report field.
// Printable bytes 32..125 stand for themselves (except the backquote); sixteen
// bytes become a backquote and a symbol name; every other byte a backquote and
// two hexadecimal digits. No field can therefore hold a tab or a line end.
#ifndef REPORT_GLYPH_NAMES_H_
#define REPORT_GLYPH_NAMES_H_

#include <cstdint>
#include <string>
#include <string_view>

struct GlyphNameTable {
  char text[256][16];  // entry b, zero-terminated; the longest has 15 characters
  uint8_t length[256];
};

// The name of the key symbol that byte `b` stands for ("Play" for 0x87), or
// null for a byte that is no key symbol.
const char* keySymbolName(uint8_t b);

// Builds the table: plain and hexadecimal entries first, then the named ones.
GlyphNameTable buildGlyphNameTable();

// The table built once for the whole run.
const GlyphNameTable& glyphNames();

// The most one byte can expand to, and the slack a writer must leave behind
// the output: each entry is copied whole, 16 bytes at a time.
constexpr size_t kLongestGlyph = 15;
constexpr size_t kGlyphSlack = 16;

// Writes the expansion of `text`, byte by byte, up to its first zero byte, at
// `out`, which has room for kLongestGlyph per byte plus kGlyphSlack. Answers
// the end of what was written.
char* transliterate(const GlyphNameTable& table, std::string_view text, char* out);

// Appends the expansion of `text` to `out`.
void transliterate(const GlyphNameTable& table, std::string_view text, std::string& out);

#endif  // REPORT_GLYPH_NAMES_H_
