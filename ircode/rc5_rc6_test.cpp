// RC5, RC5x and RC6 codes as whole report rows, and the records they refuse.
#include "ircode/rc5_rc6.h"

#include "testing/predefined_test_rows.h"

namespace {

// Runs data words through the three RC rules and compares whole rows. Once words precede repeat
// words, so 5, 12 gives device 5 and function 12 from either list; RC5x reads a sub-device between
// the two.
TEST(Rc5Rc6, RowsAndRefusals) {
  // RC5x needs three words and so two pairs, the fourth word going unshown. A len part appears
  // only above the least pair count, and 0xFFFF prints as 65535 because words are not masked.
  expectRuleCases({
      {"RC5", {0x5000, 0x73, {}, {5, 12}}, {{{Protocol, "RC5"}, {Device, "5"}, {OBC, "12"}}}},
      {"RC5, further words not shown",
       {0x5000, 0x73, {5, 12}, {7, 9}},
       {{{Protocol, "RC5"}, {Device, "5"}, {OBC, "12"}, {Misc, "{len=2}"}}}},
      {"RC5 without pairs", {0x5000, 0x73, {}, {}}, {}},
      {"RC5x",
       {0x5001, 0x73, {}, {16, 5, 48, 0}},
       {{{Protocol, "RC5x"}, {Device, "16"}, {SubDev, "5"}, {OBC, "48"}}}},
      {"RC5x, three pairs",
       {0x5001, 0x73, {16, 5}, {48, 0, 1, 2}},
       {{{Protocol, "RC5x"}, {Device, "16"}, {SubDev, "5"}, {OBC, "48"}, {Misc, "{len=3}"}}}},
      {"RC5x with one pair", {0x5001, 0x73, {}, {16, 5}}, {}},
      {"RC5x without pairs", {0x5001, 0x73, {}, {}}, {}},
      {"RC6, words shown whole",
       {0x6000, 0x73, {}, {0xFFFF, 0x8001}},
       {{{Protocol, "RC6"}, {Device, "65535"}, {OBC, "32769"}}}},
      {"RC6, two pairs",
       {0x6000, 0x73, {}, {6, 1, 0, 0}},
       {{{Protocol, "RC6"}, {Device, "6"}, {OBC, "1"}, {Misc, "{len=2}"}}}},
      {"RC6 without pairs", {0x6000, 0x73, {}, {}}, {}},
  });
}

}  // namespace
