// Building the glyph-name table and expanding texts through it.
#include "report/glyph_names.h"

#include <cstring>

namespace {

struct NamedGlyph {
  uint8_t byte;
  const char* name;
};

// Bytes that stand for the remote's key symbols.
constexpr NamedGlyph kNamedGlyphs[] = {
    {0x85, "Pause"},        {0x86, "Stop"},         {0x87, "Play"},
    {0x89, "Reverse_Play"}, {0x95, "Left_Arrow"},   {0x97, "Right_Arrow"},
    {0xA0, "Scan_Back"},    {0xA2, "Step_Forward"}, {0xA5, "Power_Toggle"},
    {0xA7, "Down_Arrow"},   {0xAA, "Track_Back"},   {0xAB, "Eject"},
    {0xAC, "Up_Arrow"},     {0xB3, "Scan_Forward"}, {0xBA, "Track_Forwards"},
    {0xBE, "Step_Back"},
};

// Entry b: a backquote and `name` (of at most 14 characters), or the byte itself.
void setEntry(GlyphNameTable& table, int b, const char* name) {
  char* text = table.text[b];
  size_t length = 0;
  text[length++] = '`';
  for (; *name != '\0' && length < sizeof table.text[b] - 1; ++name) text[length++] = *name;
  text[length] = '\0';
  table.length[b] = static_cast<uint8_t>(length);
}

}  // namespace

const char* keySymbolName(uint8_t b) {
  for (const NamedGlyph& glyph : kNamedGlyphs) {
    if (glyph.byte == b) return glyph.name;
  }
  return nullptr;
}

GlyphNameTable buildGlyphNameTable() {
  GlyphNameTable table{};
  for (int b = 0; b < 256; ++b) {
    if (b >= 32 && b <= 125 && b != '`') {
      table.text[b][0] = static_cast<char>(b);
      table.length[b] = 1;
    } else {
      const char hex[3] = {"0123456789ABCDEF"[b >> 4], "0123456789ABCDEF"[b & 15], '\0'};
      setEntry(table, b, hex);
    }
  }
  for (const NamedGlyph& glyph : kNamedGlyphs) setEntry(table, glyph.byte, glyph.name);
  return table;
}

const GlyphNameTable& glyphNames() {
  static const GlyphNameTable table = buildGlyphNameTable();
  return table;
}

char* transliterate(const GlyphNameTable& table, std::string_view text, char* out) {
  for (char c : text) {
    const uint8_t b = static_cast<uint8_t>(c);
    if (table.length[b] == 1) {  // plain text stands for itself
      *out++ = c;
      continue;
    }
    if (b == 0) break;
    std::memcpy(out, table.text[b], sizeof table.text[b]);
    out += table.length[b];
  }
  return out;
}

void transliterate(const GlyphNameTable& table, std::string_view text, std::string& out) {
  std::string room(text.size() * kLongestGlyph + kGlyphSlack, '\0');
  room.resize(static_cast<size_t>(transliterate(table, text, &room[0]) - room.data()));
  out += room;
}
