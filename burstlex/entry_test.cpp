// The entry point's contract: context from call to call, several signals, text limits,
// and calls it must refuse.
#include <gtest/gtest.h>

#include <cstring>

#include "burstlex/burstlex.h"
#include "burstlex/decode_loop_for_test.h"
#include "testing/signal_encoder.h"

namespace burstlex {
namespace {

using signal_encoder::EncodeOptions;
using signal_encoder::IrFields;
using signal_encoder::LearnedCode;
using signal_encoder::Shape;

// Drives the decoder with encoded and made-up burst codes and checks what comes back. `encode`
// builds one code with subdevice 3, `joined` strings several into a once part, and `decodeAll` or
// direct `Burstlex` calls read them. The direct calls pass the same two-word context again to get
// the next decode, so their order matters; a zeroed context starts a code afresh. A failed
// encoding is reported but does not stop the test.
LearnedCode encode(const char* protocol, uint32_t d, uint32_t f, Shape shape) {
  IrFields fields;
  fields.device = d;
  fields.subdevice = 3;
  fields.function = f;
  EncodeOptions options;
  options.shape = shape;
  LearnedCode code;
  EXPECT_TRUE(signal_encoder::encodeLearnedCode(protocol, fields, options, &code));
  return code;
}

// Concatenates single-frame codes into the once part of one code (same carrier word).
std::vector<int32_t> joined(const std::vector<LearnedCode>& codes, int* pairs) {
  std::vector<int32_t> out;
  for (const LearnedCode& c : codes) out.insert(out.end(), c.durations.begin(), c.durations.end());
  *pairs = static_cast<int>(out.size() / 2);
  return out;
}

TEST(Entry, ThreeSignalsThreeDecodesInOrderEachOnce) {
  const LearnedCode a = encode("NEC2", 1, 10, Shape::kSingleFrame);
  const LearnedCode b = encode("NEC2", 2, 20, Shape::kSingleFrame);
  int pairs = 0;
  // a a b a b b: repeats of a signal are one decode, however they are spread.
  const std::vector<int32_t> d = joined({a, a, b, a, b, b}, &pairs);
  // Positions and lengths count pairs, and one NEC2 frame is 34 of them. The two leading copies of
  // a make "0_68"; b then starts at pair 68 and runs for one frame before a returns, hence
  // "68_34".
  const std::vector<Decoded> got = decodeAll(d, a.frequency_hz, pairs, 0);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].protocol, "NEC2");
  EXPECT_EQ(got[0].obc, 10);
  EXPECT_EQ(got[0].decodeText(), "0_68");
  EXPECT_EQ(got[1].obc, 20);
  EXPECT_EQ(got[1].decodeText(), "68_34");
}

TEST(Entry, ContextCountsDecodesInItsLowBits) {
  const LearnedCode a = encode("Sony12", 1, 10, Shape::kSingleFrame);
  const LearnedCode b = encode("RC5", 2, 20, Shape::kSingleFrame);
  int pairs = 0;
  const std::vector<int32_t> d = joined({a, b}, &pairs);
  int32_t context[2] = {0, 0};
  char protocol[128], misc[128], error[128];
  int32_t device, subdevice, obc, hex[4];
  ASSERT_EQ(Burstlex(context, d.data(), 38000, pairs, 0, protocol, &device, &subdevice, &obc, hex,
                     misc, error),
            1);
  EXPECT_STREQ(protocol, "Sony12");
  EXPECT_EQ(context[0], 0);
  // The low 16 bits hold the decodes returned so far, here 1, and the upper half is expected to be
  // 8, so the word is 0x80001. The Sony12 frame fills 13 pairs, which is why context[0] becomes 13
  // once RC5 is decoded.
  EXPECT_EQ(static_cast<uint32_t>(context[1]), ((13u - 5u) << 16) | 1u);
  ASSERT_EQ(Burstlex(context, d.data(), 38000, pairs, 0, protocol, &device, &subdevice, &obc, hex,
                     misc, error),
            1);
  EXPECT_STREQ(protocol, "RC5");
  EXPECT_EQ(context[0], 13);
  // The same context passed a third time finds nothing more: the result is 0 and the protocol text
  // is emptied.
  EXPECT_EQ(Burstlex(context, d.data(), 38000, pairs, 0, protocol, &device, &subdevice, &obc, hex,
                     misc, error),
            0);
  EXPECT_STREQ(protocol, "");
}

// One call as the tool makes it: the context of the previous decode of the same code.
std::string nextProtocol(int32_t* context, const std::vector<int32_t>& d, int32_t hz, int once,
                         int repeat) {
  char protocol[128], misc[128], error[128];
  int32_t device, subdevice, obc, hex[4];
  Burstlex(context, d.data(), hz, once, repeat, protocol, &device, &subdevice, &obc, hex, misc,
           error);
  // An exhausted code gives "" with no number, because obc is read only when a protocol was named.
  return std::string(protocol) + (protocol[0] != '\0' ? " " + std::to_string(obc) : "");
}

// The decoder keeps what it found for the last code; calls of other codes in between, the same
// buffer refilled, the same durations at another carrier or split otherwise must not see it.
TEST(Entry, InterleavedCallsAnswerAsEachCodeAlone) {
  int pairs = 0;
  const std::vector<int32_t> two = joined(
      {encode("Sony12", 1, 10, Shape::kSingleFrame), encode("RC5", 2, 20, Shape::kSingleFrame)},
      &pairs);
  const LearnedCode nec = encode("NEC2", 4, 30, Shape::kSingleFrame);
  const int nec_pairs = nec.once_pairs;
  // Each code needs its own context; `first` must resume at RC5 even though the NEC call came in
  // between.
  int32_t first[2] = {0, 0}, other[2] = {0, 0};
  EXPECT_EQ(nextProtocol(first, two, 38000, pairs, 0), "Sony12 10");
  EXPECT_EQ(nextProtocol(other, nec.durations, 38400, nec_pairs, 0), "NEC 30");
  EXPECT_EQ(nextProtocol(first, two, 38000, pairs, 0), "RC5 20");
  EXPECT_EQ(nextProtocol(first, two, 38000, pairs, 0), "");

  struct Case {
    const char* what;
    int32_t hz;
    int once, repeat;
    std::string want;
  } cases[] = {{"as before", 38400, nec_pairs, 0, "NEC 30"},
               {"another carrier", 40000, nec_pairs, 0, "Pioneer 30"},
               {"split otherwise", 38400, 0, nec_pairs, "NEC2 30"},
               {"as before again", 38400, nec_pairs, 0, "NEC 30"}};
  // The durations stay the same in every case, so only the carrier or the split can change the
  // name: one frame as the once part reads NEC, as the repeat part NEC2.
  for (const Case& c : cases) {
    int32_t context[2] = {0, 0};
    EXPECT_EQ(nextProtocol(context, nec.durations, c.hz, c.once, c.repeat), c.want) << c.what;
  }
  // Refilling one vector with equally long codes normally keeps its address, so an answer
  // remembered by pointer and length alone would return 30 where 31 is due.
  std::vector<int32_t> buffer = nec.durations;
  const std::vector<int32_t> refill = encode("NEC2", 4, 31, Shape::kSingleFrame).durations;
  for (const auto* durations : {&nec.durations, &refill, &nec.durations}) {
    buffer = *durations;
    int32_t context[2] = {0, 0};
    EXPECT_EQ(nextProtocol(context, buffer, 38400, nec_pairs, 0),
              durations == &refill ? "NEC 31" : "NEC 30");
  }
}

TEST(Entry, RefusesBadCalls) {
  const LearnedCode a = encode("NEC1", 1, 10, Shape::kOnceAndRepeat);
  char protocol[128] = "x", misc[128], error[128];
  int32_t device, subdevice, obc, hex[4];
  struct Case {
    const char* what;
    int32_t once, repeat;
    bool null_durations;
  } cases[] = {{"no pairs", 0, 0, false},
               {"negative once", -1, 36, false},
               {"negative repeat", 34, -2, false},
               {"no durations", 34, 2, true}};
  for (const Case& c : cases) {
    int32_t context[2] = {0, 0};
    // Put back before each call, so an empty text afterwards proves that this call cleared it.
    std::strcpy(protocol, "x");
    EXPECT_EQ(Burstlex(context, c.null_durations ? nullptr : a.durations.data(), 38000, c.once,
                       c.repeat, protocol, &device, &subdevice, &obc, hex, misc, error),
              0)
        << c.what;
    EXPECT_STREQ(protocol, "") << c.what;
  }
  // Durations and pair counts are valid here, leaving the context as the only ground for refusal.
  int32_t context[2] = {0, 0x7FFF};  // a count of decodes beyond any code
  EXPECT_EQ(Burstlex(context, a.durations.data(), 38000, 34, 2, protocol, &device, &subdevice, &obc,
                     hex, misc, error),
            0);
}

TEST(Entry, NoiseOfEveryLengthStaysInsideItsBuffers) {
  // decodeAll checks the guard bytes after each text buffer.
  std::vector<int32_t> d;
  uint32_t x = 12345;
  for (int i = 0; i < 4092; ++i) {
    // Unsigned wraparound and a fixed seed give the same noise on every run, with durations from 0
    // to 29999.
    x = x * 1103515245u + 12345u;
    d.push_back(static_cast<int32_t>((x >> 8) % 30000));
  }
  // Runs 1, 4, 13, 40, 121, 364 and 1093 pairs, each split between the two parts; 13 becomes 6
  // once and 7 repeat, while 1 leaves the once part empty.
  for (int pairs = 1; pairs <= 2046; pairs = pairs * 3 + 1) {
    for (const Decoded& got : decodeAll(d, 38000, pairs / 2, pairs - pairs / 2)) {
      EXPECT_NE(got.protocol, "<buffer overrun>");
    }
  }
}

}  // namespace
}  // namespace burstlex
