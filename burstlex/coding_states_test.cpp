// Codings whose symbols assign the values later symbols send: their states and transitions.
#include "burstlex/coding_states.h"

#include <gtest/gtest.h>

namespace burstlex {
namespace {

// A bit told by its space and the bit before it: after a 0 the spaces are 2 and 3 units, after
// a 1 they are 1 and 2, and before the first bit 1 and 3.
TEST(CodingStates, SpacesByTheBitBefore) {
  CodingStates states;
  ASSERT_TRUE(parseCodingStates(
      "<200u,-zeroGap,zeroGap=2,oneGap=3|200u,-oneGap,zeroGap=1,oneGap=2>{zeroGap=1,oneGap=3}",
      3125, &states));
  ASSERT_EQ(states.count, 3);
  const double spaces[3][2] = {{-1, -3}, {-2, -3}, {-1, -2}};  // first, after a 0, after a 1
  for (int s = 0; s < 3; ++s) {
    const Coding& c = states.coding[s];
    ASSERT_EQ(c.symbol_count, 2);
    for (int bit = 0; bit < 2; ++bit) {
      ASSERT_EQ(c.length[bit], 2);
      EXPECT_DOUBLE_EQ(c.us[bit][0], 200);
      EXPECT_DOUBLE_EQ(c.us[bit][1], spaces[s][bit] * 3125) << s << " " << bit;
      EXPECT_EQ(states.next[s][bit], bit == 0 ? 1 : 2);
    }
  }
}

TEST(CodingStates, TextsNotRead) {
  const char* const texts[] = {
      "<1,-a|1,-b>",              // names sent without a value before the first symbol
      "<1,-a,a=1|1,-1>{b=2}",     // a starting value of a name no symbol uses
      "<1,-a,a=x|1,-1>",          // an assignment of no number
      "<1,-a,a=1|1,-1>{a=1",      // the braces not closed
      "<1,-a,a=1|1,-1,a=2>junk",  // text after the coding
      // More sets of values than the states a coding may have.
      "<1,-a,a=2|1,-b,b=2|1,-c,c=2|1,-1>{a=1,b=1,c=1}",
  };
  for (const char* text : texts) {
    CodingStates states;
    EXPECT_FALSE(parseCodingStates(text, 100, &states)) << text;
  }
}

}  // namespace
}  // namespace burstlex
