// How bytes are written into report fields.
#include "report/glyph_names.h"

#include <gtest/gtest.h>

namespace {

std::string expand(const std::string& text) {
  std::string out;
  transliterate(glyphNames(), text, out);
  return out;
}

TEST(GlyphNames, Bytes) {
  const std::pair<std::string, std::string> cases[] = {
      {" {|}", " {|}"}, {"~", "`7E"},
      {"\x7F", "`7F"},  {"\t", "`09"},
      {"\n", "`0A"},    {"`", "`60"},
      {"\xFF", "`FF"},  {"\xA5", "`Power_Toggle"},
      {"\x88", "`88"},  {"\x87\x89", "`Play`Reverse_Play"},
      {"", ""},         {"Vol+ 3", "Vol+ 3"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(expand(in), out);
}

TEST(GlyphNames, NamedPlainAndHexEntriesCoverTheTable) {
  const GlyphNameTable& table = glyphNames();
  int plain = 0, named = 0, hex = 0;
  for (int b = 0; b < 256; ++b) {
    const std::string entry = table.text[b];
    ASSERT_EQ(entry.size(), table.length[b]);
    if (entry.size() == 1) {
      ++plain;
    } else if (entry.size() == 3 && std::isxdigit(static_cast<unsigned char>(entry[1]))) {
      ++hex;
    } else {
      ++named;
    }
  }
  EXPECT_EQ(plain, 93);
  EXPECT_EQ(named, 16);
  EXPECT_EQ(hex, 147);
}

// Texts of every length to 20 with every byte at every place, read a word at a time where they
// are plain, expand as each byte's entry does; a zero byte ends the text.
TEST(GlyphNames, EveryByteAtEveryPlaceExpandsAsItsEntry) {
  const GlyphNameTable& table = glyphNames();
  const std::string plain = "Volume Up / Down xyz";
  for (size_t length = 1; length <= plain.size(); ++length) {
    for (int b = 0; b < 256; ++b) {
      for (size_t place = 0; place < length; ++place) {
        std::string text = plain.substr(0, length);
        text[place] = static_cast<char>(b);
        std::string expected;
        for (const char c : text) {
          if (c == '\0') break;
          expected += table.text[static_cast<uint8_t>(c)];
        }
        ASSERT_EQ(expand(text), expected) << b << " at " << place << " of " << length;
      }
    }
  }
}

TEST(GlyphNames, LongestExpansionIsNotCut) {
  const std::string out = expand(std::string(255, '\xBA'));
  EXPECT_EQ(out.size(), 3825u);
  EXPECT_EQ(out.substr(0, 15), "`Track_Forwards");
}

}  // namespace
