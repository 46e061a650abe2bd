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

// Copies one word of text and answers its bytes that do not stand for themselves (all but
// 32..125 and the backquote), each as the top bit of its byte; zero for a plain word. A byte
// below 32, one above 125 or a backquote sets its top bit in one of the three terms.
template <typename Word>
Word copyWord(const char* text, char* out) {
  constexpr Word kOnes = static_cast<Word>(~Word{0}) / 255;  // 0x01 in every byte
  Word word;
  std::memcpy(&word, text, sizeof word);
  std::memcpy(out, &word, sizeof word);
  const Word below = (word - kOnes * 32) & ~word;
  const Word above = (word + kOnes * (127 - 125)) | word;
  const Word backquotes = word ^ (kOnes * '`');
  const Word isBackquote = (backquotes - kOnes) & ~backquotes;
  return (below | above | isBackquote) & (kOnes * 0x80);
}

// Copies a text of at least one word word by word, the last word ending with the text
// (overlapping the one before). False when a byte is not plain: then the copy is no
// expansion.
template <typename Word>
bool copyPlain(const char* text, size_t size, char* out) {
  Word notPlain = 0;
  for (size_t at = 0; at + sizeof(Word) < size; at += sizeof(Word)) {
    notPlain |= copyWord<Word>(text + at, out + at);
  }
  const size_t last = size - sizeof(Word);
  notPlain |= copyWord<Word>(text + last, out + last);
  return notPlain == 0;
}

// The same for a text of one to three bytes, as its first, middle and last bytes, which cover
// them all (every entry is at least one byte long: only plain ones give a length of 1 together).
bool copyShortPlain(const GlyphNameTable& table, const char* text, size_t size, char* out) {
  const uint8_t first = static_cast<uint8_t>(text[0]);
  const uint8_t middle = static_cast<uint8_t>(text[size / 2]);
  const uint8_t last = static_cast<uint8_t>(text[size - 1]);
  out[0] = static_cast<char>(first);
  out[size / 2] = static_cast<char>(middle);
  out[size - 1] = static_cast<char>(last);
  return (table.length[first] | table.length[middle] | table.length[last]) == 1;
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
  // Most texts are plain throughout, copied whole.
  const size_t size = text.size();
  const bool plain = size >= 8   ? copyPlain<uint64_t>(text.data(), size, out)
                     : size >= 4 ? copyPlain<uint32_t>(text.data(), size, out)
                     : size > 0  ? copyShortPlain(table, text.data(), size, out)
                                 : true;
  if (plain) return out + size;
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
