// Paths between UTF-8 and UTF-16: every letter kept, every UTF-16 name kept
// whole through UTF-8 and back, and malformed UTF-8 never read as a letter.
#include "platform/utf16.h"

#include <gtest/gtest.h>

namespace {

std::string utf8Of(const std::u16string& text) {
  return utf8FromUtf16(text.data(), text.size());
}

TEST(Utf16, LettersOfEveryPlaneBothWays) {
  const struct {
    std::u16string utf16;
    std::string utf8;
  } cases[] = {
      {u"living room.cfg", "living room.cfg"},
      {u"Caf\u00E9/\u043A\u0443\u0445\u043D\u044F.cfg",
       "Caf\xC3\xA9/\xD0\xBA\xD1\x83\xD1\x85\xD0\xBD\xD1\x8F.cfg"},
      {u"\u03A3\u03B1\u03BB\u03CC\u03BD\u03B9", "\xCE\xA3\xCE\xB1\xCE\xBB\xCF\x8C\xCE\xBD\xCE\xB9"},
      {u"\u53F0\u6240", "\xE5\x8F\xB0\xE6\x89\x80"},
      {u"\u07FF\u0800\uFFFF", "\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF"},    // the edges of each length
      {u"\U0001F4FA\U0010FFFF", "\xF0\x9F\x93\xBA\xF4\x8F\xBF\xBF"},  // surrogate pairs
      {u"", ""},
  };
  for (const auto& [utf16, utf8] : cases) {
    EXPECT_EQ(utf8Of(utf16), utf8) << utf8;
    EXPECT_TRUE(utf16FromUtf8(utf8) == utf16) << utf8;
  }
}

// A Windows file name may hold a surrogate without its partner: such a name
// must still reach the file it names.
TEST(Utf16, LoneSurrogatesComeBackUnchanged) {
  const std::u16string names[] = {
      {u'a', char16_t(0xD800), u'b'},        // high without low
      {char16_t(0xDC00), u'.', u'c'},        // low without high
      {char16_t(0xDFFF), char16_t(0xDBFF)},  // a pair the wrong way round
      {u'x', char16_t(0xDBFF)},              // high at the end
  };
  for (const std::u16string& name : names) {
    EXPECT_TRUE(utf16FromUtf8(utf8Of(name)) == name) << utf8Of(name);
  }
  EXPECT_EQ(utf8Of({u'a', char16_t(0xD800), u'b'}),
            "a\xED\xA0\x80"
            "b");
}

TEST(Utf16, MalformedUtf8BecomesReplacementCharacters) {
  const struct {
    std::string utf8;
    std::u16string utf16;
  } cases[] = {
      {"a\x80"
       "b",
       u"a\uFFFDb"},        // a continuation byte alone
      {"\xC3", u"\uFFFD"},  // cut off at the end
      {"\xE5\x8F"
       "a",
       u"\uFFFD\uFFFDa"},                                 // cut off before a letter
      {"\xC0\xAF", u"\uFFFD\uFFFD"},                      // an overlong "/"
      {"\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},            // an overlong "/" in three bytes
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
      {"\xFF\xFE", u"\uFFFD\uFFFD"},
  };
  for (const auto& [utf8, utf16] : cases) {
    EXPECT_TRUE(utf16FromUtf8(utf8) == utf16) << utf8;
  }
}

}  // namespace
