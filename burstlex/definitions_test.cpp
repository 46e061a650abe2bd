// IRP definitions: the reader's precedence and bitfields, and the rule that a computed field
// must equal its definition in the bits the frame sent.
#include "burstlex/definitions.h"

#include <gtest/gtest.h>

namespace burstlex {
namespace {

Fields fieldsOf(std::initializer_list<std::pair<char, uint32_t>> values) {
  Fields f;
  for (const auto& [letter, value] : values) {
    EXPECT_TRUE(mergeField(&f, letter, value, 8, 0));
  }
  return f;
}

TEST(Definitions, EvaluatesWithIrpPrecedence) {
  const Fields f = fieldsOf({{'D', 0x35}, {'S', 0x5B}, {'F', 0xC6}, {'M', 0x43}, {'N', 0x53}});
  struct Case {
    const char* text;
    uint32_t want;
  } cases[] = {
      {"{C=D^S^F}", 0x35 ^ 0x5B ^ 0xC6},
      {"{C=F:4:4}", 0xC},
      {"{C=F:2:6+3*F:2}", 3 + 3 * 2},        // a bitfield binds tighter than *, * than +
      {"{C=1+2<<3}", 24},                    // + binds tighter than <<
      {"{C=6&3^1}", (6 & 3) ^ 1},            // & tighter than ^
      {"{C=1|6^6}", 1},                      // ^ tighter than |
      {"{C=(D+16):8:4}", (0x35 + 16) >> 4},  // a bitfield of a parenthesised expression
      {"{C=-(D+F:4)}", 0u - (0x35 + 6)},
      {"{C=~D:4}", ~0x5u},
      {"{C=0x10*D/4%7}", 0x10 * 0x35 / 4 % 7},
      {"{C=D/0}", 0},
      {"{X=M:4^M:4:4^N:4^N:4:4}", 3 ^ 4 ^ 3 ^ 5},
  };
  for (const Case& c : cases) {
    const char* text = c.text;
    std::vector<Definition> defs;
    ASSERT_TRUE(readDefinitions(&text, &defs)) << c.text;
    EXPECT_EQ(*text, '\0') << c.text;
    ASSERT_EQ(defs.size(), 1u) << c.text;
    EXPECT_EQ(evaluate(defs[0].program, f), c.want) << c.text;
  }
}

TEST(Definitions, ReadsSeveralAndStopsAfterTheBrace) {
  const char* text = "{X=M:4^N:4, G=(X+16*D)^S}[D:0..15]";
  std::vector<Definition> defs;
  ASSERT_TRUE(readDefinitions(&text, &defs));
  EXPECT_STREQ(text, "[D:0..15]");
  ASSERT_EQ(defs.size(), 2u);
  EXPECT_EQ(defs[0].letter, 'X');
  EXPECT_EQ(defs[1].letter, 'G');
}

TEST(Definitions, RefusesWhatItDoesNotKnow) {
  const char* bad[] = {"C=D",
                       "{C=D",
                       "{C=}",
                       "{c=D}",
                       "{C=D+}",
                       "{C=(D}",
                       "{C=D:0}",
                       "{C=D:4:32}",
                       "{C=D$S}",
                       "{C=D,}",
                       "{C=((((((((((((((((((D))))))))))))))))))}"};
  for (const char* text : bad) {
    const char* p = text;
    std::vector<Definition> defs;
    EXPECT_FALSE(readDefinitions(&p, &defs)) << text;
  }
}

// Only the bits the frame sent are compared: a 4-bit check field against a wider sum.
TEST(Definitions, HoldOnTheBitsSent) {
  const char* text = "{C=-(D+F:4+F:4:4)}";
  std::vector<Definition> defs;
  ASSERT_TRUE(readDefinitions(&text, &defs));
  Fields f = fieldsOf({{'D', 0xD}, {'F', 0x1C}});
  const uint32_t check = (0u - (0xD + 0xC + 0x1)) & 0xFu;
  Fields good = f, bad = f;
  ASSERT_TRUE(mergeField(&good, 'C', check, 4, 0));
  ASSERT_TRUE(mergeField(&bad, 'C', check ^ 2u, 4, 0));
  EXPECT_TRUE(definitionsHold(defs, good));
  EXPECT_FALSE(definitionsHold(defs, bad));
}

}  // namespace
}  // namespace burstlex
