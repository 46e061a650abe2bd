// Type 0x8000 codes as whole report rows: named and numbered device types.
#include "ircode/device_type.h"

#include "testing/predefined_test_rows.h"

namespace {

// Runs type 0x8000 records through the rule and compares the fields of the resulting row. The
// cases sit on both sides of the named range 1 to 15 and of the two-pair minimum.
TEST(DeviceType, RowsAndRefusals) {
  // With three pairs the words run on from the first list into the second, so 21 is still word 2.
  // The last two cases have fewer than two pairs and expect no fields.
  expectRuleCases({
      {"TV", {0x8000, 0, {}, {13, 4, 21, 0}}, {{{Protocol, "udb-TV"}, {Device, "4"}, {OBC, "21"}}}},
      {"first name",
       {0x8000, 0, {}, {1, 2, 3, 0}},
       {{{Protocol, "udb-A. Proc"}, {Device, "2"}, {OBC, "3"}}}},
      {"last name",
       {0x8000, 0, {}, {15, 0, 0, 0}},
       {{{Protocol, "udb-WebTV"}, {Device, "0"}, {OBC, "0"}}}},
      {"index 0",
       {0x8000, 0, {}, {0, 1, 2, 0}},
       {{{Protocol, "udb-0"}, {Device, "1"}, {OBC, "2"}}}},
      {"index 16",
       {0x8000, 0, {}, {16, 1, 2, 0}},
       {{{Protocol, "udb-16"}, {Device, "1"}, {OBC, "2"}}}},
      {"words shown whole",
       {0x8000, 0, {}, {0xFFFF, 0xFFFF, 0x1234, 0}},
       {{{Protocol, "udb-65535"}, {Device, "65535"}, {OBC, "4660"}}}},
      {"three pairs, further words not shown",
       {0x8000, 0, {13, 4}, {21, 0, 99, 98}},
       {{{Protocol, "udb-TV"}, {Device, "4"}, {OBC, "21"}, {Misc, "{len=3}"}}}},
      {"one pair", {0x8000, 0, {}, {13, 4}}, {}},
      {"no pairs", {0x8000, 0, {}, {}}, {}},
  });
}

}  // namespace
