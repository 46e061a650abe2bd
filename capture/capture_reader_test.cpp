// The capture reader: each input form read into codes, and each fault said with its line while
// the other codes are still read.
#include "capture/capture_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "capture/input_lines.h"

namespace {

// Each test gives readAll a whole input as text and compares what the sink received: the codes,
// and the faults as "LINE: reason". The input is always named "in", so a code's name is "in:" and
// the line it began on, or its own name in the forms that have one. Comparing names therefore
// shows which codes outlived a fault and whether lines were counted rightly.
struct ReadResult {
  std::vector<Capture> codes;
  std::vector<std::string> faults;  // "LINE: reason"
};

ReadResult readAll(const std::string& text, int32_t carrierHz = 38000) {
  ReadResult result;
  CaptureSink sink;
  sink.capture = [&](const Capture& code) { result.codes.push_back(code); };
  sink.fault = [&](const InputFault& fault) {
    result.faults.push_back(std::to_string(fault.line) + ": " + fault.reason);
  };
  CaptureReader reader = captureReader("in", carrierHz);
  // The end of the input is included: codes that only the end closes are in the result too.
  readCaptureBytes(text, reader, sink);
  return result;
}

std::vector<std::string> namesOf(const ReadResult& result) {
  std::vector<std::string> names;
  for (const Capture& code : result.codes) names.push_back(code.name);
  return names;
}

using Durations = std::vector<int32_t>;

TEST(CaptureReader, DurationsOneCodeALineSignsAndCommasAClosingSpaceAfterAMark) {
  const ReadResult read = readAll(
      "# a log\n"
      "+9000 -4500 +560 -560\n"
      "900,-450,\n"
      "  560\r\n"
      "\n"
      "100 200\n",
      36000);
  EXPECT_TRUE(read.faults.empty());
  ASSERT_EQ(namesOf(read), (std::vector<std::string>{"in:2", "in:3", "in:6"}));
  EXPECT_EQ(read.codes[0].durations, (Durations{9000, 4500, 560, 560}));
  // Three durations end in a mark, so the closing space is added; the signs are gone from the
  // values.
  EXPECT_EQ(read.codes[1].durations, (Durations{900, 450, 560, kClosingSpaceUs}));
  EXPECT_EQ(read.codes[1].frequencyHz, 36000);
  EXPECT_TRUE(read.codes[2].words.empty());
}

TEST(CaptureReader, HexFormOneCodeALineOrAParagraphBesideDurations) {
  const ReadResult read = readAll(
      "0000 006D 0001 0001 0010 0020 0030 0040\n"
      "0001 0073 0002 0000\n"
      "00aa 00BB\n"
      "0011 0022\n"
      "9000 4500 560 96000\n");
  EXPECT_TRUE(read.faults.empty());
  ASSERT_EQ(namesOf(read), (std::vector<std::string>{"in:1", "in:2", "in:5"}));
  EXPECT_EQ(read.codes[1].words,
            (std::vector<uint16_t>{0x0001, 0x0073, 2, 0, 0xAA, 0xBB, 0x11, 0x22}));
  EXPECT_EQ(read.codes[2].durations, (Durations{9000, 4500, 560, 96000}));
}

TEST(CaptureReader, Mode2PulsesAndSpacesUntilALongSpaceOrATimeout) {
  const ReadResult read = readAll(
      "Using driver default on device /dev/lirc0\n"
      "space 16777215\n"
      "pulse 9000\n"
      "space 4500\n"
      "pulse 300\n"
      "pulse 260\n"
      "space 250000\n"
      "pulse 2400\n"
      "space 600\n"
      "pulse 1200\n"
      "timeout 20000\n"
      "pulse 500\n");
  EXPECT_TRUE(read.faults.empty());
  ASSERT_EQ(namesOf(read), (std::vector<std::string>{"in:3", "in:8", "in:12"}));
  // The pulses of 300 and 260 follow each other and become one mark of 560. The space of 250000 is
  // over the limit of 200000: it ends the code and stays as its last space.
  EXPECT_EQ(read.codes[0].durations, (Durations{9000, 4500, 560, 250000}));
  // A timeout ends the code however short it is, and its length becomes the last space.
  EXPECT_EQ(read.codes[1].durations, (Durations{2400, 600, 1200, 20000}));
  // The end of the input closes the last pulse with the gap that would have ended the code.
  EXPECT_EQ(read.codes[2].durations, (Durations{500, kMode2CodeGapUs}));
}

TEST(CaptureReader, IrFileEveryRawSignalByName) {
  const ReadResult read = readAll(
      "Filetype: IR signals file\n"
      "Version: 1\n"
      "# \n"
      "name: Power\n"
      "type: raw\n"
      "frequency: 40000\n"
      "duty_cycle: 0.330000\n"
      "data: 2400 600 1200 600 600\n"
      "# \n"
      "name: Mute\n"
      "type: parsed\n"
      "protocol: NEC\n"
      "address: 04 00 00 00\n"
      "command: 08 00 00 00\n"
      "#\n"
      "name: Vol up\n"
      "type: raw\n"
      "frequency: 38000\n"
      "data: 900 450 560 560\n");
  EXPECT_TRUE(read.faults.empty());
  // The parsed signal Mute gives neither a code nor a fault.
  ASSERT_EQ(namesOf(read), (std::vector<std::string>{"in:Power", "in:Vol up"}));
  EXPECT_EQ(read.codes[0].frequencyHz, 40000);
  EXPECT_EQ(read.codes[0].durations, (Durations{2400, 600, 1200, 600, 600, kClosingSpaceUs}));
}

TEST(CaptureReader, LircConfEveryRawCodeByRemoteAndNameClosedByTheGap) {
  const ReadResult read = readAll(
      "# comment\n"
      "begin remote\n"
      "  name TV\n"
      "  flags RAW_CODES\n"
      "  frequency 36000\n"
      "  gap 90000\n"
      "  begin raw_codes\n"
      "    name Power\n"
      "      900 450\n"
      "      560  # the closing mark\n"
      "    name Mute\n"
      "      300 300 300\n"
      "  end raw_codes\n"
      "end remote\n"
      "begin remote\n"
      "  name Amp\n"
      "  begin raw_codes\n"
      "    name Vol+\n"
      "      100 200 300\n"
      "  end raw_codes\n"
      "end remote\n",
      40000);
  EXPECT_TRUE(read.faults.empty());
  ASSERT_EQ(namesOf(read), (std::vector<std::string>{"in:TV/Power", "in:TV/Mute", "in:Amp/Vol+"}));
  // The remote's own gap closes the code in place of the usual 100000, and the comment behind the
  // 560 is not read as data.
  EXPECT_EQ(read.codes[0].durations, (Durations{900, 450, 560, 90000}));
  EXPECT_EQ(read.codes[0].frequencyHz, 36000);
  // The second remote gives no gap: the 90000 of the first must not carry over to it.
  EXPECT_EQ(read.codes[2].durations, (Durations{100, 200, 300, kClosingSpaceUs}));
  EXPECT_EQ(read.codes[2].frequencyHz, 40000);  // no frequency of its own: the one given
}

// Each fault names its line; the code it is in is dropped and the codes around it are read.
TEST(CaptureReader, BadInputSaysLineAndReasonAndTheOtherCodesAreRead) {
  struct Case {
    const char* input;
    std::vector<std::string> faults;
    std::vector<std::string> codes;
  };
  const Case cases[] = {
      {"100 200\n100 2x0 300\n300 400\n", {"2: \"2x0\" is no number"}, {"in:1", "in:3"}},
      {"100 200\n100 0 300\n", {"2: a duration of 0 µs"}, {"in:1"}},
      {"100 16777216\n100 16777215\n", {"1: a duration over 16777215 µs: \"16777216\""}, {"in:2"}},
      {"+100 +200\n", {"1: +200 where a space is due: signs must alternate, mark (+) first"}, {}},
      {"pulse 100\nspace x\npulse 100\n", {"2: \"x\" is no number"}, {}},
      {"pulse 100\nspace 300000\nblink 5\npulse 100\n",
       {"3: \"blink 5\" is no line of mode2 output"},
       {"in:1", "in:4"}},
      {"0000 006D 0001 0000 0010\n0000 006D 0001 0000 0010 0020\n",
       {"2: the code of line 1 ends before the words its counts ask for"},
       {"in:2"}},
      {"0000 006D 0001 0000 0010 0020 0030\n",
       {"1: more words than the counts of the code of line 1 ask for"},
       {}},
      {"0000 006D 0400 0000\n", {"1: a count over 1023 pairs in the code of line 1"}, {}},
      {"0000 006D 0001 0000\n00G0 0020\n", {"2: \"00G0\" is no word of the hex form"}, {}},
      {"hello world\n",
       {"1: no input form fits: neither the hex form, durations in µs, mode2 output, an .ir "
        "file nor a lircd.conf"},
       {}},
      {"\n# nothing\n", {"0: no capture in it"}, {}},
      {"Filetype: IR signals file\nname: A\ntype: raw\ndata: 100 200\nname: B\ntype: raw\n"
       "frequency: 38000\ndata: 100 200\n",
       {"2: the raw signal has no frequency"},
       {"in:B"}},
      {"begin remote\nname R\nbegin codes\nend codes\nend remote\n",
       {"3: remote R holds codes of bits, not raw codes: not read"},
       {}},
  };
  for (const Case& c : cases) {
    const ReadResult read = readAll(c.input);
    EXPECT_EQ(read.faults, c.faults) << c.input;
    EXPECT_EQ(namesOf(read), c.codes) << c.input;
  }
}

TEST(CaptureReader, ALineOfAMegabyteIsSkippedWithAFault) {
  // One byte over the limit; the code after it is in:3 only if the skipped line was counted.
  const std::string input = "100 200\n" + std::string(1000000, '1') + "\n300 400\n";
  const ReadResult read = readAll(input);
  EXPECT_EQ(read.faults, (std::vector<std::string>{"2: a line of more than 999999 bytes"}));
  EXPECT_EQ(namesOf(read), (std::vector<std::string>{"in:1", "in:3"}));
}

TEST(CaptureReader, ACodeOfTooManyDurationsIsDropped) {
  std::string input;
  // The loop gives 65537 pairs, 131074 durations, so the limit of 65536 is passed about halfway.
  for (size_t i = 0; i <= kMostCaptureDurations; ++i) input += "pulse 100\nspace 100\n";
  input += "space 300000\npulse 100\n";
  const ReadResult read = readAll(input);
  // Everything after the first refused duration is dropped without a further fault.
  EXPECT_EQ(read.faults.size(), 1u);
  EXPECT_EQ(namesOf(read).size(), 1u);  // the code after it
}

}  // namespace
