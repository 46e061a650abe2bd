// Learned codes as whole report rows, through a decoder whose answers each test
// scripts and which records what the tool handed it.
#include "learned/learned_code.h"

#include <gtest/gtest.h>

#include <climits>

#include "testing/decoders/in_process_decoder.h"
#include "testing/predefined_test_rows.h"

namespace {

// Four once pairs; at carrier 0x006D the words 0x10, 0x18 and 0x60 last 420,
// 631 and 2524 us.
const std::vector<uint16_t> kBursts = {0x10, 0x18, 0x60, 0x10, 0x10, 0x18, 0x10, 0x60};
const std::vector<int32_t> kDurations = {420, 631, 2524, 420, 420, 631, 420, 2524};
const TestCode kLearned = {0x0000, 0x006D, kBursts, {}};
const std::string kPresets = "-1 -1 -1 -1 -1 -1 -1 [] [] []";

// A decode row of kLearned (or of a code with the given Freq, Once and Rept).
std::string decodeRow(Fields fields, const std::string& freq = "38.0289",
                      const std::string& once = "4", const std::string& rept = "0",
                      int sequence = 0, uint32_t flags = 0) {
  fields.push_back({Freq, freq});
  fields.push_back({Once, once});
  fields.push_back({Rept, rept});
  return codeRow(flags, fields, sequence);
}

ScriptedAnswer decode(const char* protocol, int32_t context0 = 0, int32_t context1 = 0) {
  ScriptedAnswer answer;
  answer.protocol = protocol;
  answer.context[0] = context0;
  answer.context[1] = context1;
  return answer;
}

TEST(LearnedCode, CodesTheDecoderNeverSees) {
  struct Case {
    const char* what;
    TestCode code;
  };
  const std::vector<uint16_t> threePairs(kBursts.begin(), kBursts.begin() + 6);
  for (const Case& c : {
           Case{"carrier word 0", {0x0000, 0, kBursts, {}}},
           Case{"carrier word 0 without carrier", {0x0001, 0, kBursts, {}}},
           Case{"two once pairs and one repeat pair", {0x0000, 0x6D, {1, 2, 3, 4}, {5, 6}}},
           Case{"three repeat pairs", {0x0000, 0x6D, {}, threePairs}},
           Case{"no pairs", {0x0000, 0x6D, {}, {}}},
       }) {
    SCOPED_TRACE(c.what);
    std::vector<DecoderCall> calls;
    EXPECT_EQ(rowsWithAnswers(imageOfCodes({c.code}), {decode("NEC1")}, &calls),
              std::vector<std::string>{fallbackRow(0, c.code)});
    EXPECT_TRUE(calls.empty());
  }
}

TEST(LearnedCode, WithoutDecoderEveryCodeGetsItsFallbackRow) {
  EXPECT_EQ(rowsOf(imageOfCodes({kLearned})), std::vector<std::string>{fallbackRow(0, kLearned)});
}

// Nothing decodes: one attempt, and its texts go nowhere.
TEST(LearnedCode, FailedAttemptIsDroppedWhole) {
  ScriptedAnswer refusal;
  refusal.device = 4;
  refusal.misc = "misc";
  refusal.error = "no protocol fits";
  refusal.context[0] = 9;
  std::vector<DecoderCall> calls;
  EXPECT_EQ(rowsWithAnswers(imageOfCodes({kLearned}), {refusal, decode("NEC1")}, &calls),
            std::vector<std::string>{fallbackRow(0, kLearned)});
  EXPECT_EQ(calls.size(), 1u);
}

// Four pairs are the fewest the decoder is given, however they are split.
TEST(LearnedCode, FourPairsGoToTheDecoder) {
  struct Case {
    TestCode code;
    const char* once;
    const char* rept;
  };
  const std::vector<uint16_t> twoPairs(kBursts.begin(), kBursts.begin() + 4);
  for (const Case& c :
       {Case{{0x0000, 0x6D, kBursts, {}}, "4", "0"}, Case{{0x0000, 0x6D, {}, kBursts}, "0", "4"},
        Case{{0x0000, 0x6D, twoPairs, twoPairs}, "2", "2"}}) {
    SCOPED_TRACE(std::string("once ") + c.once);
    std::vector<DecoderCall> calls;
    EXPECT_EQ(rowsWithAnswers(imageOfCodes({c.code}), {decode("NEC1")}, &calls),
              std::vector<std::string>{decodeRow({{Protocol, "NEC1"}}, "38.0289", c.once, c.rept)});
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].once, std::stoi(c.once));
    EXPECT_EQ(calls[0].repeat, std::stoi(c.rept));
    EXPECT_EQ(calls[0].durations.size(), 8u);
  }
}

// The Freq text, and the frequency in Hz and the durations that the decoder is given.
TEST(LearnedCode, CarrierAndBurstsInTheDecodersUnits) {
  struct Case {
    const char* what;
    TestCode code;
    uint32_t flags;
    const char* freq;
    int32_t hz;
    std::vector<int32_t> durations;
  };
  const std::vector<uint16_t> extremes = {0xFFFF, 1, 0, 0x10, 0x18, 0x60, 0xFFFF, 0xFFFF};
  for (const Case& c : {
           Case{"carrier 0x006D", kLearned, 0, "38.0289", 38028, kDurations},
           Case{"with extension words", kLearned, kFlagExtensionWords, "38.0289", 38028,
                kDurations},
           Case{"without carrier", {0x0001, 0x006D, kBursts, {}}, 0, "0", 0, kDurations},
           Case{"once and repeat in file order",
                {0x0000, 0x006D, {0x10, 0x18}, {0x60, 0x10, 0x10, 0x18, 0x10, 0x60}},
                0,
                "38.0289",
                38028,
                kDurations},
           Case{"carrier 0xFFFF",
                {0x0000, 0xFFFF, extremes, {}},
                0,
                "0.0632509",
                63,
                {1036112059, 15810, 0, 252960, 379441, 1517765, 1036112059, 1036112059}},
           Case{"carrier 1",
                {0x0000, 1, extremes, {}},
                0,
                "4145.15",
                4145146,
                {15810, 0, 0, 3, 5, 23, 15810, 15810}},
       }) {
    SCOPED_TRACE(c.what);
    std::vector<DecoderCall> calls;
    const std::string once = std::to_string(c.code.once.size() / 2);
    const std::string rept = std::to_string(c.code.repeat.size() / 2);
    EXPECT_EQ(
        rowsWithAnswers(imageOfCodes({c.code}, c.flags), {decode("X")}, &calls),
        std::vector<std::string>{decodeRow({{Protocol, "X"}}, c.freq, once, rept, 0, c.flags)});
    ASSERT_EQ(calls.size(), 2u);
    for (const DecoderCall& call : calls) {
      EXPECT_EQ(call.frequencyHz, c.hz);
      EXPECT_EQ(call.durations, c.durations);
    }
  }
}

// The text of `column` in a report row.
std::string columnOf(const std::string& row, Column column) {
  size_t start = 0;
  for (int c = 0; c < column; ++c) start = row.find('\t', start) + 1;
  return row.substr(start, row.find('\t', start) - start);
}

// Over the range of carrier words the Freq text stays short and plain: at most
// six significant digits, no exponent. Every word up to 0x100, then a sample.
TEST(LearnedCode, FreqTextHasNoExponent) {
  for (uint32_t carrier = 1; carrier <= 0xFFFF; carrier += carrier < 0x100 ? 1 : 97) {
    const std::vector<std::string> rows = rowsWithAnswers(
        imageOfCodes({{0x0000, static_cast<uint16_t>(carrier), kBursts, {}}}), {decode("X")});
    ASSERT_EQ(rows.size(), 1u);
    std::string digits = columnOf(rows[0], Freq);
    ASSERT_EQ(digits.find_first_not_of("0123456789."), std::string::npos) << digits;
    if (digits.find('.') != std::string::npos) digits.erase(digits.find('.'), 1);
    digits.erase(0, digits.find_first_not_of('0'));
    ASSERT_LE(digits.size(), 6u) << carrier;
  }
}

// Each code's Freq is its own, whichever carrier and type the code before had.
TEST(LearnedCode, FreqFollowsEachCodesCarrierAndType) {
  const std::vector<TestCode> codes = {kLearned,
                                       {0x0001, 0x006D, kBursts, {}},
                                       kLearned,
                                       {0x0000, 0x0073, kBursts, {}},
                                       {0x0000, 0x0073, kBursts, {}},
                                       kLearned,
                                       {0x0000, 1, kBursts, {}}};
  const char* freqs[] = {"38.0289", "0", "38.0289", "36.0448", "36.0448", "38.0289", "4145.15"};
  std::vector<ScriptedAnswer> answers;
  for (size_t i = 0; i < codes.size(); ++i) {
    answers.push_back(decode("X"));
    answers.push_back(decode(""));
  }
  const std::vector<std::string> rows = rowsWithAnswers(imageOfCodes(codes), answers);
  ASSERT_EQ(rows.size(), codes.size());
  for (size_t i = 0; i < codes.size(); ++i) EXPECT_EQ(columnOf(rows[i], Freq), freqs[i]) << i;
}

// One decode: what each reported value makes of its columns.
TEST(LearnedCode, OneDecodeRow) {
  struct Case {
    const char* what;
    ScriptedAnswer answer;
    Fields fields;
  };
  const auto answer = [](int32_t device, int32_t subdevice, int32_t obc, std::array<int32_t, 4> hex,
                         const char* misc = "", const char* error = "") {
    ScriptedAnswer a = decode("P");
    a.device = device;
    a.subdevice = subdevice;
    a.obc = obc;
    for (int i = 0; i < 4; ++i) a.hex[i] = hex[i];
    a.misc = misc;
    a.error = error;
    a.context[0] = 17;
    a.context[1] = 196608;
    return a;
  };
  for (const Case& c : {
           Case{"all numbers",
                answer(4, 7, 18, {12, -1, -1, -1}),
                {{Device, "4"}, {SubDev, "7"}, {OBC, "18"}, {EFC, "050"}}},
           Case{"zeros are numbers",
                answer(0, 0, 0, {0, -1, -1, -1}),
                {{Device, "0"}, {SubDev, "0"}, {OBC, "0"}, {EFC, "018"}}},
           Case{"nothing reported", answer(-1, -1, -1, {-1, -1, -1, -1}), {}},
           Case{"negative device only",
                answer(-5, 7, 18, {-1, -1, -1, -1}),
                {{SubDev, "7"}, {OBC, "18"}}},
           Case{"negative sub-device only",
                answer(4, INT_MIN, 18, {-1, -1, -1, -1}),
                {{Device, "4"}, {OBC, "18"}}},
           Case{"negative OBC only",
                answer(4, 7, -1, {-1, -1, -1, -1}),
                {{Device, "4"}, {SubDev, "7"}}},
           Case{"four hex values", answer(-1, -1, -1, {0, 1, 5, 255}), {{EFC, "018_010_234_181"}}},
           Case{"first negative ends the list", answer(-1, -1, -1, {5, -1, 7, -1}), {{EFC, "234"}}},
           Case{"negative first value", answer(-1, -1, -1, {-1, 5, 5, 5}), {}},
           Case{"value above 255", answer(-1, -1, -1, {256, INT_MAX, -1, -1}), {{EFC, "010_189"}}},
           Case{"misc alone", answer(-1, -1, -1, {-1, -1, -1, -1}, "x"), {{Misc, "x"}}},
           Case{
               "misc and error", answer(-1, -1, -1, {-1, -1, -1, -1}, "x", "y"), {{Misc, "x {y}"}}},
           Case{"error alone", answer(-1, -1, -1, {-1, -1, -1, -1}, "", "y"), {{Misc, " {y}"}}},
       }) {
    SCOPED_TRACE(c.what);
    Fields fields = c.fields;
    fields.insert(fields.begin(), {Protocol, "P"});
    EXPECT_EQ(rowsWithAnswers(imageOfCodes({kLearned}), {c.answer}),
              std::vector<std::string>{decodeRow(fields)});
  }
}

// Several decodes: each row shows its own record's context; every attempt gets
// the context the decoder left in the one before, and fresh presets.
TEST(LearnedCode, SeveralDecodesCarryTheirContext) {
  std::vector<DecoderCall> calls;
  ScriptedAnswer second = decode("B", 3, -65536);
  second.device = 12;
  second.misc = "m";
  second.hex[0] = 1;
  const std::vector<std::string> rows = rowsWithAnswers(
      imageOfCodes({kLearned}),
      {decode("A", 17, 196608), second, decode("C", INT_MIN, -1), decode("")}, &calls);
  EXPECT_EQ(
      rows,
      (std::vector<std::string>{
          decodeRow({{Protocol, "A"}, {Decode, "17_8"}}),
          decodeRow(
              {{Protocol, "B"}, {Device, "12"}, {EFC, "010"}, {Misc, "m"}, {Decode, "3_65540"}}),
          decodeRow({{Protocol, "C"}, {Decode, "-2147483648_65540"}}),
      }));
  ASSERT_EQ(calls.size(), 4u);
  const int32_t carried[4][2] = {{0, 0}, {17, 196608}, {3, -65536}, {INT_MIN, -1}};
  for (size_t i = 0; i < calls.size(); ++i) {
    EXPECT_EQ(calls[i].context[0], carried[i][0]) << i;
    EXPECT_EQ(calls[i].context[1], carried[i][1]) << i;
    EXPECT_EQ(calls[i].presets, kPresets) << i;
  }
}

TEST(LearnedCode, TwentyDecodesAndNoTwentyFirstAttempt) {
  std::vector<ScriptedAnswer> answers;
  std::vector<std::string> expected;
  for (int i = 0; i < 25; ++i) {
    answers.push_back(decode("D", i, (i + 1) << 16));
    const std::string decodeText = std::to_string(i) + "_" + std::to_string(i + 6);
    if (i < 20) expected.push_back(decodeRow({{Protocol, "D"}, {Decode, decodeText}}));
  }
  std::vector<DecoderCall> calls;
  EXPECT_EQ(rowsWithAnswers(imageOfCodes({kLearned}), answers, &calls), expected);
  ASSERT_EQ(calls.size(), 20u);
  EXPECT_EQ(calls[19].context[0], 18);
  EXPECT_EQ(calls[19].context[1], 19 << 16);
}

// Freq, Once and Rept belong to one code's rows; the next code starts from
// (0, 0) and sees none of the previous code's values.
TEST(LearnedCode, NothingCarriesOverToTheNextCode) {
  const TestCode other = {0x4711, 0x73, {1, 2}, {}};
  const TestCode undecoded = {0x0000, 0x6D, {}, kBursts};
  const TestCode third = {0x0001, 0xFFFF, {1, 2}, {3, 4, 5, 6, 7, 8}};
  std::vector<DecoderCall> calls;
  const std::vector<std::string> rows =
      rowsWithAnswers(imageOfCodes({kLearned, other, undecoded, third}),
                      {decode("A", 5, 5 << 16), decode("B", 6, 6 << 16), decode(""), decode(""),
                       decode("C", 7, 7), decode("")},
                      &calls);
  EXPECT_EQ(rows, (std::vector<std::string>{
                      decodeRow({{Protocol, "A"}, {Decode, "5_10"}}, "38.0289", "4", "0", 1),
                      decodeRow({{Protocol, "B"}, {Decode, "6_11"}}, "38.0289", "4", "0", 1),
                      fallbackRow(0, other, 2),
                      fallbackRow(0, undecoded, 3),
                      decodeRow({{Protocol, "C"}}, "0", "1", "3", 4),
                  }));
  ASSERT_EQ(calls.size(), 6u);
  for (const size_t first : {3, 4}) {
    EXPECT_EQ(calls[first].context[0], 0);
    EXPECT_EQ(calls[first].context[1], 0);
  }
  for (const DecoderCall& call : calls) EXPECT_EQ(call.presets, kPresets);
}

// A decoder that fills a text buffer to its last byte, terminator or not, is
// read up to the buffer's 127th character.
TEST(LearnedCode, UnterminatedTextsEndAtTheirBuffers) {
  ScriptedAnswer full = decode("");
  full.protocol = std::string(200, 'P');
  full.misc = std::string(128, 'm');
  full.error = std::string(127, 'e');
  EXPECT_EQ(rowsWithAnswers(imageOfCodes({kLearned}), {full}),
            std::vector<std::string>{
                decodeRow({{Protocol, std::string(127, 'P')},
                           {Misc, std::string(127, 'm') + " {" + std::string(127, 'e') + "}"}})});
}

// A record shared by several actions is handed to the decoder once; each later
// action gets the same rows, a decoded one and one that nothing decodes alike.
// Another record with the same bursts is a code of its own.
TEST(LearnedCode, SharedRecordIsDecodedOnce) {
  ImageBuilder b;
  const int tv = b.device(TopList::H, "TV");
  const int shared = b.irCode("code", 0x0000, 0x006D, kBursts, {});
  const int twin = b.irCode("code", 0x0000, 0x006D, kBursts, {});
  const int undecoded = b.irCode("code", 0x0000, 0x006D, {}, kBursts);
  b.keySlot(tv, 0,
            b.actionList({irAction(shared), irAction(twin), irAction(shared), irAction(undecoded),
                          irAction(undecoded)}));
  std::vector<DecoderCall> calls;
  const std::vector<std::string> rows =
      rowsWithAnswers(b.build(),
                      {decode("A", 0, 3 << 16), decode("B", 8, 4 << 16), decode(""), decode("T"),
                       decode(""), decode(""), decode("X")},
                      &calls);
  const TestCode undecodedCode = {0x0000, 0x006D, {}, kBursts};
  auto sharedRows = [](int sequence) {
    return std::vector<std::string>{
        decodeRow({{Protocol, "A"}, {Decode, "0_8"}}, "38.0289", "4", "0", sequence),
        decodeRow({{Protocol, "B"}, {Decode, "8_9"}}, "38.0289", "4", "0", sequence)};
  };
  std::vector<std::string> expected = sharedRows(1);
  expected.push_back(decodeRow({{Protocol, "T"}}, "38.0289", "4", "0", 2));
  for (const std::string& row : sharedRows(3)) expected.push_back(row);
  expected.push_back(fallbackRow(0, undecodedCode, 4));
  expected.push_back(fallbackRow(0, undecodedCode, 5));
  EXPECT_EQ(rows, expected);
  EXPECT_EQ(calls.size(), 6u);
}

// The kept decodes stay within a share of the image's size: in a file of many shared
// records of many decodes the later records are decoded again at each action,
// with the same rows.
TEST(LearnedCode, RecordsPastTheKeptDecodesAreDecodedAgain) {
  constexpr int kRecords = 100;
  constexpr int kDecodes = 19;  // each record: 19 decodes, then the attempt that ends them
  ImageBuilder b;
  const int tv = b.device(TopList::H, "TV");
  std::vector<ActionEntry> actions;
  for (int i = 0; i < kRecords; ++i) {
    const int code = b.irCode("code", 0x0000, 0x006D, kBursts, {});
    actions.push_back(irAction(code));
    actions.push_back(irAction(code));
  }
  b.keySlot(tv, 0, b.actionList(actions));
  std::vector<ScriptedAnswer> answers;
  for (int i = 0; i < 2 * kRecords * (kDecodes + 1); ++i) {
    answers.push_back(decode(i % (kDecodes + 1) < kDecodes ? "A" : ""));
  }
  std::vector<DecoderCall> calls;
  const std::vector<std::string> rows = rowsWithAnswers(b.build(), answers, &calls);
  std::vector<std::string> expected;
  for (int i = 1; i <= 2 * kRecords; ++i) {
    for (int k = 0; k < kDecodes; ++k) {
      expected.push_back(decodeRow({{Protocol, "A"}, {Decode, "0_5"}}, "38.0289", "4", "0", i));
    }
  }
  EXPECT_EQ(rows, expected);
  const size_t perRecord = kDecodes + 1;
  EXPECT_GT(calls.size(), kRecords * perRecord);      // some records decoded again
  EXPECT_LT(calls.size(), 2 * kRecords * perRecord);  // the first ones kept
}

// One long learned code shared by every action of many buttons: it is decoded
// once, but each action's rows count its pairs against the walk limit as if it
// were decoded again, so a small file cannot hold gigabytes of report.
TEST(LearnedCode, SharedLongCodeStopsAtTheWalkLimit) {
  ImageBuilder b;
  const int tv = b.device(TopList::H, "TV");
  const std::vector<uint16_t> part(2 * 1023, 0x10);
  const int code = b.irCode("long", 0x0000, 0x006D, part, part);
  const int shared = b.actionList(std::vector<ActionEntry>(255, irAction(code)));
  const int panel = b.panel(tv, "P");
  for (int i = 0; i < 40; ++i) b.button(panel, "B", shared);
  const BuiltImage image = b.build();

  std::vector<DecoderCall> calls;
  const std::vector<std::string> rows = rowsWithAnswers(image, {}, &calls);
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows.back().rfind("ERROR Walk limit reached\t", 0), 0u);
  const size_t limit = image.bytes.size() + 1024;
  EXPECT_EQ(calls.size(), 1u);
  // A fallback row for each action reached, then the ERROR row.
  const size_t actions = rows.size() - 1;
  EXPECT_LE(actions, limit * kCodePairsPerWalkStep / 2046 + 1);
  EXPECT_GE(actions, limit * kCodePairsPerWalkStep / 2046 - 1);
}

}  // namespace
