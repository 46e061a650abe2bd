// One attempt through the decoder's entry point: what the record holds when the
// decoder gets it, what the decoder is passed, and what counts as a decode.
#include "learned/decoder_contract.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "testing/decoders/in_process_decoder.h"

namespace {

const int32_t kDurations[8] = {420, 631, 2524, 420, 420, 631, 420, 2524};

// A record as a previous attempt may have left it: every field taken.
DecodeResult usedRecord() {
  DecodeResult record;
  record.context[0] = -3;
  record.context[1] = 0x7FFF0001;
  record.device = record.subdevice = record.obc = 7;
  for (int32_t& value : record.hex) value = 9;
  std::strcpy(record.protocol, "old");
  std::strcpy(record.misc, "old");
  std::strcpy(record.error, "old");
  return record;
}

TEST(DecoderLibrary, PresetsAllButTheContext) {
  DecoderScript script;
  DecodeResult record = usedRecord();
  EXPECT_FALSE(decodeOnce(scriptedEntry(script), 38.0289, 3, 1, kDurations, record));
  ASSERT_EQ(script.calls.size(), 1u);
  const DecoderCall& call = script.calls[0];
  EXPECT_EQ(call.presets, "-1 -1 -1 -1 -1 -1 -1 [] [] []");
  EXPECT_EQ(call.context[0], -3);
  EXPECT_EQ(call.context[1], 0x7FFF0001);
  EXPECT_EQ(call.once, 3);
  EXPECT_EQ(call.repeat, 1);
  EXPECT_EQ(call.durations, std::vector<int32_t>(kDurations, kDurations + 8));
}

// A decoder that writes its texts without their terminators: a used record reads as a new one.
extern "C" int unterminatedTexts(int32_t*, const int32_t*, int32_t, int32_t, int32_t,
                                 char* protocol, int32_t*, int32_t*, int32_t*, int32_t*, char* misc,
                                 char* error) {
  std::memcpy(protocol, "AB", 2);
  std::memcpy(misc, "m", 1);
  std::memset(error, 'e', 128);
  return 1;
}

TEST(DecoderLibrary, UsedRecordGivesTheTextsOfANewOne) {
  DecodeResult used = usedRecord();
  DecodeResult fresh;
  EXPECT_TRUE(decodeOnce(unterminatedTexts, 38.0289, 4, 0, kDurations, used));
  EXPECT_TRUE(decodeOnce(unterminatedTexts, 38.0289, 4, 0, kDurations, fresh));
  EXPECT_STREQ(used.protocol, "AB");
  EXPECT_STREQ(used.misc, "m");
  EXPECT_EQ(std::string(used.error), std::string(127, 'e'));
  EXPECT_EQ(std::memcmp(&used.protocol, &fresh.protocol, 3 * sizeof used.protocol), 0);
}

TEST(DecoderLibrary, FrequencyInHzTruncated) {
  struct Case {
    double khz;
    int32_t hz;
  };
  for (const Case& c : {Case{38.0289, 38028}, Case{0.0632509, 63}, Case{0.9999, 999}, Case{0.0, 0},
                        Case{4145.1459, 4145145}}) {
    DecoderScript script;
    DecodeResult record;
    decodeOnce(scriptedEntry(script), c.khz, 4, 0, kDurations, record);
    ASSERT_EQ(script.calls.size(), 1u);
    EXPECT_EQ(script.calls[0].frequencyHz, c.hz) << c.khz;
  }
}

// Only a protocol text makes a decode; numbers and other texts do not.
TEST(DecoderLibrary, DecodeIsAProtocolText) {
  ScriptedAnswer noProtocol;
  noProtocol.device = 1;
  noProtocol.obc = 2;
  noProtocol.hex[0] = 3;
  noProtocol.misc = "misc";
  noProtocol.error = "error";
  noProtocol.context[0] = 5;
  ScriptedAnswer protocol;
  protocol.protocol = "X";
  DecoderScript script{{noProtocol, protocol}, {}};
  DecodeResult record;
  EXPECT_FALSE(decodeOnce(scriptedEntry(script), 38.0289, 4, 0, kDurations, record));
  EXPECT_EQ(record.context[0], 5);
  EXPECT_STREQ(record.error, "error");
  EXPECT_TRUE(decodeOnce(scriptedEntry(script), 38.0289, 4, 0, kDurations, record));
  EXPECT_STREQ(record.protocol, "X");
  EXPECT_STREQ(record.error, "");
}

}  // namespace
