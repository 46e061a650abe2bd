// NEC1, NEC2 and Pioneer codes as whole report rows, and the records refused by
// the pair count, the complement tests and the Pioneer carrier bounds.
#include "ircode/nec_pioneer.h"

#include "testing/predefined_test_rows.h"

namespace {

// Builds the expected rows for the NEC and Pioneer cases and compares them with what the rules
// give. Each case holds a type word, a carrier word, the once words and the repeat words, then the
// rows expected, none where the record is refused. The row helpers take finished strings, so the
// numbers, EFC and Misc texts are checked as they print. Once words come first in the data, so a
// frame may sit in either list.
Fields nec(const char* protocol, const char* device, const char* subDev, const char* obc,
           const char* efcText, const char* misc) {
  Fields fields = {
      {Protocol, protocol}, {Device, device}, {OBC, obc}, {EFC, efcText}, {Misc, misc}};
  // An empty sub-device leaves the field out, as the rule sets no SubDev when device and
  // sub-device add up to 255.
  if (*subDev) fields.push_back({SubDev, subDev});
  return fields;
}

// Both groups of a record share one Misc text; the default fits carrier word 0x68 with exactly two
// pairs, where no len part is added.
Fields pioneer(const char* device, const char* subDev, const char* obc, const char* efcText,
               const char* decode, const char* misc = "{900E.68}") {
  Fields fields = nec("Pioneer", device, subDev, obc, efcText, misc);
  fields.push_back({Decode, decode});
  return fields;
}

TEST(NecPioneer, NecRows) {
  // Byte data 0x04FB gives 4 + 251 = 255, so no SubDev, and 0x08F7 gives function 8. Two pairs add
  // a len part to the byte form, which needs one, but not to the word form, which needs two.
  expectRuleCases({
      {"byte form, sub-device completes the device",
       {0x900A, 0x6D, {}, {0x04FB, 0x08F7}},
       {nec("NEC1", "4", "", "8", "053", "{900A.6D}")}},
      {"word form",
       {0x9000, 0x6D, {}, {4, 7, 0x12, 0xED}},
       {nec("NEC1", "4", "7", "18", "119", "{9000.6D}")}},
      {"NEC2, three pairs",
       {0x900B, 0x6D, {0x0040, 0x12ED}, {0xFFFF, 0x1234, 0, 0}},
       {nec("NEC2", "0", "64", "18", "119", "{900B.6D} {len=3}")}},
      {"byte form, two pairs",
       {0x900A, 0x6D, {}, {0x0407, 0x00FF, 1, 2}},
       {nec("NEC1", "4", "7", "0", "181", "{900A.6D} {len=2}")}},
      {"word form, three pairs",
       {0x9000, 0x6D, {}, {4, 7, 0xFF, 0, 9, 9}},
       {nec("NEC1", "4", "7", "255", "018", "{9000.6D} {len=3}")}},
      {"device 0, sub-device 255",
       {0x900A, 0x6D, {}, {0x00FF, 0x08F7}},
       {nec("NEC1", "0", "", "8", "053", "{900A.6D}")}},
      {"device 0, sub-device 0",
       {0x900A, 0x6D, {}, {0x0000, 0x08F7}},
       {nec("NEC1", "0", "0", "8", "053", "{900A.6D}")}},
      {"words above 255 shown whole",
       {0x9000, 0x1FFF, {}, {0x012C, 0xFFFF, 0x40, 0xBF}},
       {nec("NEC1", "300", "65535", "64", "165", "{9000.1FFF}")}},
      {"word sub-device completes the device",
       {0x9000, 0x6D, {}, {0, 255, 1, 254}},
       {nec("NEC1", "0", "", "1", "185", "{9000.6D}")}},
  });
}

TEST(NecPioneer, NecRefusals) {
  // 0x12 + 0x1ED is 511: the low bytes alone would pass, so this case holds the word form to
  // comparing whole words.
  expectRuleCases({
      {"word form, one pair", {0x9000, 0x6D, {}, {4, 7}}, {}},
      {"byte form, no pairs", {0x900A, 0x6D, {}, {}}, {}},
      {"NEC2, no pairs", {0x900B, 0x6D, {}, {}}, {}},
      {"word complement adds up to 0x1FF", {0x9000, 0x6D, {}, {4, 7, 0x0012, 0x01ED}}, {}},
      {"word complement one short", {0x9000, 0x6D, {}, {4, 7, 0x12, 0xEC}}, {}},
      {"byte complement one over", {0x900A, 0x6D, {}, {0x04FB, 0x08F8}}, {}},
      {"NEC2 complement fails", {0x900B, 0x6D, {}, {0x04FB, 0x0808}}, {}},
      // The device and sub-device bytes may complement; only the function counts.
      {"device bytes complement, function bytes not", {0x900A, 0x6D, {}, {0x08F7, 0x0404}}, {}},
  });
}

TEST(NecPioneer, PioneerRows) {
  // 160 + 95 is 255 and hides the sub-device; 161 + 95 is 256 and shows it.
  const std::vector<Fields> twoRows = {pioneer("160", "", "8", "053", "0_34"),
                                       pioneer("161", "95", "64", "165", "34_34")};
  // Carrier words 102 and 106 are both accepted, and Misc prints them in hex as 66 and 6A.
  expectRuleCases({
      {"two groups", {0x900E, 0x68, {}, {0xA05F, 0x08F7, 0xA15F, 0x40BF}}, twoRows},
      {"lowest carrier word",
       {0x900E, 102, {}, {0xA05F, 0x08F7, 0xA15F, 0x40BF}},
       {pioneer("160", "", "8", "053", "0_34", "{900E.66}"),
        pioneer("161", "95", "64", "165", "34_34", "{900E.66}")}},
      {"highest carrier word, three pairs",
       {0x900E, 106, {0xA15F, 0x40BF}, {0xA05F, 0x08F7, 0, 0}},
       {pioneer("161", "95", "64", "165", "0_34", "{900E.6A} {len=3}"),
        pioneer("160", "", "8", "053", "34_34", "{900E.6A} {len=3}")}},
  });
}

TEST(NecPioneer, PioneerRefusals) {
  // 101 and 107 lie just outside the range. Both groups are tested before any row is written, so
  // 0x40 + 0xBE = 254 in the second also drops the valid first.
  expectRuleCases({
      {"carrier word 101", {0x900E, 101, {}, {0xA05F, 0x08F7, 0xA15F, 0x40BF}}, {}},
      {"carrier word 107", {0x900E, 107, {}, {0xA05F, 0x08F7, 0xA15F, 0x40BF}}, {}},
      {"one pair", {0x900E, 0x68, {}, {0xA05F, 0x08F7}}, {}},
      {"first group fails", {0x900E, 0x68, {}, {0xA05F, 0x08F8, 0xA15F, 0x40BF}}, {}},
      {"second group fails: no row at all",
       {0x900E, 0x68, {}, {0xA05F, 0x08F7, 0xA15F, 0x40BE}},
       {}},
  });
}

}  // namespace
