// Type 0x7000 codes as whole report rows: Thomson, RECS80, the generic row and
// its separator rule, records one word off either layout, and the RECS80 Freq.
#include "ircode/family_7000.h"

#include "testing/predefined_test_rows.h"

namespace {

using Words = std::vector<uint16_t>;

// The two base records that the tests use whole or with one word changed. In this one D[3..6] = 3,
// 4, 4, 3 sets device bits 1 and 8 and D[8] = 3 adds 32, giving device 41; D[9] and D[10] set
// function bits 1 and 2, giving 3. Its 8 pairs agree with the count word: (14 + 3) / 2 = 8.
const Words kThomson = {12, 14, 16, 3, 4, 4, 3, 28, 3, 3, 3, 4, 4, 4, 4, 9};
// D[5..7] = 2, 3, 2 gives device 8 + 2 = 10, and the ones in D[12] and D[13] give function 2 + 1 =
// 3. Here 2 is a one and 3 a zero, while in the Thomson record 3 is a one.
const Words kRecs80 = {11, 13, 16, 22, 26, 2, 3, 2, 3, 3, 3, 3, 2, 2, 7, 0};

// Puts all words in the second list and leaves the first empty. The 0x73 comes back as the middle
// part of a generic Protocol, as in "7000.73.8".
TestCode code7000(Words words) {
  return {0x7000, 0x73, {}, std::move(words)};
}

// Works on its own copy, so the shared base records stay unchanged. `index` counts as D[] does and
// must lie inside the record.
Words with(Words words, size_t index, uint16_t value) {
  words[index] = value;
  return words;
}

// The EFC pair is computed from function 3 and from 41 / 32 = 1, so the lower device bits do not
// affect it.
const Fields kThomsonRow = {
    {Protocol, "Thomson"}, {Device, "41"}, {OBC, "3"}, {EFC, "179_194"}, {Misc, "{7000 C.E} L=9"}};
const Fields kRecs80Row = {{Protocol, "RECS80"},
                           {Device, "10"},
                           {OBC, "3"},
                           {EFC, "141"},
                           {Misc, "(479/5773/8675) {7000 B.D} L=7"},
                           {Freq, "33.4286"}};

// An empty `subDev` leaves the field out, matching writeGenericRow, which sets SubDev only when at
// least one word is listed.
Fields generic(const char* protocol, const char* device, const char* subDev = "") {
  Fields fields = {{Protocol, protocol}, {Device, device}};
  if (*subDev) fields.push_back({SubDev, subDev});
  return fields;
}

// With all bits one the Thomson device is 1 + 2 + 4 + 8 + 32 = 47 and not 63, because the place of
// bit 16 holds the mark 28. The RECS80 device bits add up to 8 + 4 + 2 = 14.
TEST(Family7000, RecognisedLayouts) {
  expectRuleCases({
      {"Thomson", code7000(kThomson), {kThomsonRow}},
      {"RECS80", code7000(kRecs80), {kRecs80Row}},
      {"Thomson, once and repeat pairs",
       {0x7000, 0x73, Words(kThomson.begin(), kThomson.begin() + 4),
        Words(kThomson.begin() + 4, kThomson.end())},
       {kThomsonRow}},
      {"Thomson, only device bit 32",
       code7000({12, 14, 16, 4, 4, 4, 4, 28, 3, 4, 4, 4, 4, 4, 4, 0}),
       {{{Protocol, "Thomson"},
         {Device, "32"},
         {OBC, "0"},
         {EFC, "173_193"},
         {Misc, "{7000 C.E} L=0"}}}},
      {"Thomson, all ones",
       code7000({12, 14, 16, 3, 3, 3, 3, 28, 3, 3, 3, 3, 3, 3, 3, 0xFFFF}),
       {{{Protocol, "Thomson"},
         {Device, "47"},
         {OBC, "63"},
         {EFC, "018_018"},
         {Misc, "{7000 C.E} L=65535"}}}},
      {"RECS80, all zeros, last word ignored",
       code7000({11, 13, 16, 22, 26, 3, 3, 3, 3, 3, 3, 3, 3, 3, 0, 0x1234}),
       {{{Protocol, "RECS80"},
         {Device, "0"},
         {OBC, "0"},
         {EFC, "173"},
         {Misc, "(479/5773/8675) {7000 B.D} L=0"},
         {Freq, "33.4286"}}}},
      {"RECS80, all ones",
       code7000({11, 13, 16, 22, 26, 2, 2, 2, 2, 2, 2, 2, 2, 2, 5, 0}),
       {{{Protocol, "RECS80"},
         {Device, "14"},
         {OBC, "63"},
         {EFC, "018"},
         {Misc, "(479/5773/8675) {7000 B.D} L=5"},
         {Freq, "33.4286"}}}},
  });
}

// Each record fails one check and must fall through to the generic row with nothing left over from
// the attempt. A Thomson count of 15 asks for (15 + 3) / 2 = 9 pairs and fails there, while a
// RECS80 count of 14 still fits 8 pairs and fails on the form words.
TEST(Family7000, RecordsThatMissALayoutGetTheGenericRow) {
  expectRuleCases({
      {"Thomson bit word 5",
       code7000(with(kThomson, 4, 5)),
       {generic("7000.73.8", "C.E", "10\\3543/1C\\33344449")}},
      {"Thomson mark not 28",
       code7000(with(kThomson, 7, 27)),
       {generic("7000.73.8", "C.E", "10\\3443/1B\\33344449")}},
      {"Thomson last bit word 2",
       code7000(with(kThomson, 14, 2)),
       {generic("7000.73.8", "C.E", "10\\3443/1C\\33344429")}},
      {"Thomson count one word over",
       code7000(with(kThomson, 1, 15)),
       {generic("7000.73.8", "C.F", "10\\3443/1C\\33344449")}},
      {"Thomson with one pair more",
       code7000([] {
         // Nine pairs no longer fit the count word 14, but that count still limits the list, so
         // the added 1 and 2 do not appear in SubDev.
         Words w = kThomson;
         w.insert(w.end(), {1, 2});
         return w;
       }()),
       {generic("7000.73.9", "C.E", "10\\3443/1C\\33344449")}},
      {"Thomson with one pair less",
       code7000(Words(kThomson.begin(), kThomson.end() - 2)),
       {generic("7000.73.7", "C.E", "10\\3443/1C\\333444")}},
      {"RECS80 D[3] not 22",
       code7000(with(kRecs80, 3, 21)),
       {generic("7000.73.8", "B.D", "10/15/1A\\2323333227")}},
      {"RECS80 D[4] not 26",
       code7000(with(kRecs80, 4, 25)),
       {generic("7000.73.8", "B.D", "10/16/19\\2323333227")}},
      {"RECS80 bit word 4",
       code7000(with(kRecs80, 13, 4)),
       {generic("7000.73.8", "B.D", "10/16/1A\\2323333247")}},
      {"RECS80 form with the Thomson count",
       code7000(with(kRecs80, 1, 14)),
       {generic("7000.73.8", "B.E", "10/16/1A\\23233332270")}},
      {"form word 12, third word 17",
       code7000(with(kThomson, 2, 17)),
       {generic("7000.73.8", "C.E", "11\\3443/1C\\33344449")}},
  });
}

// The number of words listed is the smaller of D[1] and 2n - 2. {5, 9, 1, 0x20} claims 9 but has
// room for 2; the three-pair record has room for 4 but claims 1. With no pairs there is no D[0] or
// D[1] to show, so Device stays out as well.
TEST(Family7000, GenericRowListsTheCountedWords) {
  expectRuleCases({
      {"worked example", code7000({5, 2, 1, 0x10}), {generic("7000.73.2", "5.2", "1/10")}},
      {"no pairs: Protocol only", code7000({}), {{{Protocol, "7000.73.0"}}}},
      {"one pair: no words after the count", code7000({5, 9}), {generic("7000.73.1", "5.9")}},
      {"count 0", code7000({0xAB, 0, 1, 2}), {generic("7000.73.2", "AB.0")}},
      {"count beyond the record", code7000({5, 9, 1, 0x20}), {generic("7000.73.2", "5.9", "1/20")}},
      {"count below the record",
       code7000({5, 1, 0x1F, 0x20, 7, 7}),
       {generic("7000.73.3", "5.1", "1F")}},
      {"carrier and pair count in hex",
       {0x7000, 0xABC, {}, Words(2 * 26, 1)},
       {generic("7000.ABC.1A", "1.1", "1")}},
  });
}

// In {1, 0x10, 2} the 16 brings a slash and the 2 after it a backslash, giving "1/10\2". The case
// with 15 before 16 pins the limit: 15 is still a one-digit value.
TEST(Family7000, SeparatorRule) {
  const struct {
    Words listed;
    const char* subDev;
  } cases[] = {
      {{1, 2, 3}, "123"},
      {{1, 0x10, 2}, "1/10\\2"},
      {{0x10, 0x20}, "10/20"},
      {{0x1A, 5, 6}, "1A\\56"},
      {{5, 0x1A}, "5/1A"},
      {{16, 3, 4, 4, 3, 28, 5}, "10\\3443/1C\\5"},
      {{15, 16, 0xFFFF, 0}, "F/10/FFFF\\0"},
  };
  for (const auto& c : cases) {
    // The form word 1 matches neither layout, and the count is exact so that a padding word is not
    // listed.
    Words words = {1, static_cast<uint16_t>(c.listed.size())};
    words.insert(words.end(), c.listed.begin(), c.listed.end());
    // A record consists of whole pairs, so an odd number of words gets a zero at the end.
    if (words.size() % 2) words.push_back(0);
    // The row shows these numbers in hex and to_string gives decimal. They agree only below ten;
    // the longest list here, seven words, makes 5 pairs.
    const std::string protocol = "7000.73." + std::to_string(words.size() / 2);
    const std::string device = "1." + std::to_string(c.listed.size());
    for (const uint32_t flags : kHeaderLayouts) {
      EXPECT_EQ(rowsOfCodes(flags, {code7000(words)}),
                std::vector<std::string>{
                    codeRow(flags, {{Protocol, protocol}, {Device, device}, {SubDev, c.subDev}})})
          << c.subDev;
    }
  }
}

TEST(Family7000, LongListIsNotCut) {
  // 2 x 1023 pairs: D[1] = 0xFFFF, so all 4090 words after it are listed.
  Words words(2 * 2 * 1023, 0x12);
  words[0] = 1;
  words[1] = 0xFFFF;
  std::string subDev = "12";
  // Starts at 3 because D[2], the first listed word, has no separator and is already in `subDev`.
  for (size_t k = 3; k < words.size(); ++k) subDev += "/12";
  for (const uint32_t flags : kHeaderLayouts) {
    // Each half holds 2046 words, or 1023 pairs; together they make 2046 pairs, shown as 7FE.
    EXPECT_EQ(rowsOfCodes(flags, {{0x7000, 0x73, Words(words.begin(), words.begin() + 2046),
                                   Words(words.begin() + 2046, words.end())}}),
              std::vector<std::string>{codeRow(
                  flags, {{Protocol, "7000.73.7FE"}, {Device, "1.FFFF"}, {SubDev, subDev}})});
  }
}

TEST(Family7000, EveryRecordGetsExactlyOneRow) {
  // Each word of both layouts set to values on and around the recognised ones.
  for (const Words& layout : {kThomson, kRecs80}) {
    for (size_t index = 0; index < layout.size(); ++index) {
      // Some values leave the record recognised, such as 4 in place of 3 in a Thomson bit word, so
      // the checks below hold for either kind of row.
      for (const int value : {0, 2, 3, 4, 5, 11, 12, 13, 14, 16, 22, 26, 28, 0xFFFF}) {
        const std::vector<std::string> rows =
            rowsOfCodes(0, {code7000(with(layout, index, static_cast<uint16_t>(value)))});
        ASSERT_EQ(rows.size(), 1u) << "word " << index << " = " << value;
        EXPECT_EQ(rows[0].find("7000 0073 "), std::string::npos);
      }
    }
  }
}

// recogniseRecs80 unsets Freq after writing its row. The four codes go through one call, so a Freq
// left set could show up in the generic row or in the RC5 row, which follow a RECS80 row directly.
TEST(Family7000, Recs80FreqStaysWithItsRow) {
  for (const uint32_t flags : kHeaderLayouts) {
    EXPECT_EQ(rowsOfCodes(flags, {code7000(kRecs80),
                                  code7000({5, 2, 1, 0x10}),
                                  code7000(kRecs80),
                                  {0x5000, 0x73, {}, {5, 12}}}),
              (std::vector<std::string>{
                  codeRow(flags, kRecs80Row, 1),
                  codeRow(flags, generic("7000.73.2", "5.2", "1/10"), 2),
                  codeRow(flags, kRecs80Row, 3),
                  codeRow(flags, {{Protocol, "RC5"}, {Device, "5"}, {OBC, "12"}}, 4),
              }));
  }
}

}  // namespace
