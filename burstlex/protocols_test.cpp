// Every protocol, in every shape a learned code takes, clean and distorted: one decode with
// the encoded fields. And the decodes the predefined NEC, Pioneer, RC5 and RC6 rows agree with.
#include <gtest/gtest.h>

#include "burstlex/decode_loop_for_test.h"
#include "burstlex/encoder_cases_for_test.h"
#include "testing/signal_encoder.h"

namespace burstlex {
namespace {

using signal_encoder::Distortion;
using signal_encoder::EncodeOptions;
using signal_encoder::IrFields;
using signal_encoder::LeadOut;
using signal_encoder::LearnedCode;
using signal_encoder::Shape;

// Each protocol name the signal encoder knows becomes one parameter of this fixture, and every
// test below turns random or extreme fields into a learned code, decodes it and compares the
// result with an expectation built from the same fields. The shared step is expectOneDecode, which
// also reports whether the encoder could make the code at all. The later PredefinedAgreement tests
// skip the parameters and use fixed codes with hand-written results, through encode, nec and efc.
// Nothing is shared between tests.
class EveryProtocol : public ::testing::TestWithParam<std::string> {};

// Encodes, decodes and expects exactly the one right decode. False when the shape does not
// apply to the protocol.
bool expectOneDecode(const std::string& protocol, const IrFields& fields,
                     const EncodeOptions& options) {
  LearnedCode code;
  if (!signal_encoder::encodeLearnedCode(protocol, fields, options, &code)) return false;
  Decoded want = expectedDecode(protocol, fields);
  // The fields alone do not settle the expected decode. The repeat rules name one NEC frame NEC1,
  // NEC2 or NEC according to what repeats, and rows with kNeedsCarrier do not match a code without
  // carrier.
  expectShape(options.shape, options.distortion.no_carrier, &want);
  noteHabit(options.habit, &want);
  const std::vector<Decoded> got = decodeAll(code);
  std::string seen = " jitter " + std::to_string(options.distortion.jitter) + " skew " +
                     std::to_string(options.distortion.skew_us) + " lead-out " +
                     std::to_string(static_cast<int>(options.distortion.lead_out)) + " carrier " +
                     std::to_string(options.distortion.carrier_offset) +
                     (options.distortion.no_carrier ? " none" : "");
  for (const Decoded& d : got) seen += "\n  " + describe(d);
  EXPECT_EQ(got.size(), 1u) << protocol << " " << shapeName(options.shape) << " seed "
                            << options.seed << ":" << seen;
  // The size check above does not stop the function, so got may be empty here. With several
  // decodes only the first is compared; the others appear in the message.
  if (!got.empty()) {
    EXPECT_TRUE(sameDecode(got[0], want))
        << protocol << " " << shapeName(options.shape) << " seed " << options.seed << "\n  want "
        << describe(want) << "\n  got  " << describe(got[0]);
  }
  // True means that the shape applied, not that the decode was right: mismatches are recorded as
  // test failures on the way.
  return true;
}

TEST_P(EveryProtocol, CleanCodesInEveryShapeGiveOneDecode) {
  // Hashing the name gives each protocol its own field sequence, repeatable with the same standard
  // library. The generator runs on through the loops, so adding a shape or seed changes the fields
  // of the cases after it.
  CaseRandom rng{0x1234 + std::hash<std::string>()(GetParam())};
  int shapes_applied = 0;
  for (Shape shape : allShapes()) {
    for (uint32_t seed = 1; seed <= 4; ++seed) {
      EncodeOptions options;
      options.shape = shape;
      options.seed = seed;
      if (expectOneDecode(GetParam(), randomFields(GetParam(), &rng), options)) ++shapes_applied;
    }
  }
  // Refused shapes are skipped silently, so this floor of 24 encoded codes keeps the test from
  // passing with little or nothing tried.
  EXPECT_GE(shapes_applied, 6 * 4);  // the shapes every protocol can take
}

// Lone halves and frames without their lead-in, where the protocol has them, in every shape,
// clean and with marks shortened or lengthened.
TEST_P(EveryProtocol, CaptureHabitsInEveryShape) {
  CaseRandom rng{0x4321 + std::hash<std::string>()(GetParam())};
  for (signal_encoder::Habit habit : allHabits()) {
    // Codes without a habit are covered by the test above.
    if (habit == signal_encoder::Habit::kNone) continue;
    for (Shape shape : allShapes()) {
      for (double skew : {0.0, -shortenLimitUs(GetParam()), 150.0}) {
        EncodeOptions options;
        options.shape = shape;
        options.habit = habit;
        options.distortion.skew_us = skew;
        // Half the jitter limit applies at every skew, 0 included.
        options.distortion.jitter = 0.5 * jitterLimit(GetParam());
        // The result is ignored, as many pairs of habit and shape do not exist for a given
        // protocol.
        expectOneDecode(GetParam(), randomFields(GetParam(), &rng), options);
      }
    }
  }
}

TEST_P(EveryProtocol, EachDistortionAtItsLimit) {
  CaseRandom rng{0x5678 + std::hash<std::string>()(GetParam())};
  // Where the carrier alone separates two rows, 3% would change the name: NEC2's 38.4 kHz would
  // become 39.55 kHz, beyond the 38.92 kHz where Pioneer begins. With 1.2% it reaches only 38.86
  // kHz.
  const double carrier = carrierSplitsFraming(GetParam()) ? 0.012 : 0.03;
  // Each entry starts undistorted and sets only what it tests. Entries 0 to 7 and 9 try one
  // distortion alone, 8 and 10 combine several. A new case needs the size raised too.
  std::vector<Distortion> cases(11);
  cases[0].jitter = jitterLimit(GetParam());
  cases[1].skew_us = 150;
  cases[2].lead_out = LeadOut::kCut;
  cases[3].lead_out = LeadOut::kStretch;
  cases[4].lead_out = LeadOut::kMissing;
  cases[5].carrier_offset = carrier;
  cases[6].carrier_offset = -carrier;
  cases[7].no_carrier = true;
  cases[8].jitter = jitterLimit(GetParam());
  cases[8].skew_us = 150;
  cases[8].lead_out = LeadOut::kMissing;
  cases[9].skew_us = -shortenLimitUs(GetParam());
  // Jitter and shortening both eat into the same marks, so together they are tried at three
  // quarters of their limits.
  cases[10].jitter = 0.75 * jitterLimit(GetParam());
  cases[10].skew_us = -0.75 * shortenLimitUs(GetParam());
  for (const Distortion& d : cases) {
    for (Shape shape : {Shape::kOnceAndRepeat, Shape::kManyCopies, Shape::kHalfCaught}) {
      for (uint32_t seed = 1; seed <= 3; ++seed) {
        EncodeOptions options;
        options.shape = shape;
        options.distortion = d;
        options.seed = seed;
        expectOneDecode(GetParam(), randomFields(GetParam(), &rng), options);
      }
    }
  }
}

TEST_P(EveryProtocol, FieldExtremes) {
  signal_encoder::FieldLimits limits;
  ASSERT_TRUE(signal_encoder::fieldLimits(GetParam(), &limits));
  IrFields low, high;
  // The smallest device is not 0 everywhere: Zenith's D counts the function bits and must be 5 to
  // 8.
  low.device = limits.device_min;
  high.device = limits.device;
  high.subdevice = limits.subdevice;
  high.function = limits.function;
  high.toggle = limits.toggle;
  high.extra = limits.extra;
  // A fourth byte of 1 is the complement of neither F=0 nor F=255, so neither frame is also a
  // plain NEC one.
  if (GetParam() == "NEC1-f16" || GetParam() == "NECx-f16") low.extra = high.extra = 1;
  // NRC17's wrapper frame sends 254 in the place of F, so the largest value tried stays below it.
  if (GetParam() == "NRC17") high.function = 253;
  // With F=63 and D=7 the ten bits would all be 1, the same as the 1023:10 of Blaupunkt's wrapper
  // frame.
  if (GetParam() == "Blaupunkt") high.function = 62;
  EncodeOptions options;
  options.shape = Shape::kOnceAndRepeat;
  expectOneDecode(GetParam(), low, options);
  expectOneDecode(GetParam(), high, options);
}

INSTANTIATE_TEST_SUITE_P(Protocols, EveryProtocol,
                         ::testing::ValuesIn(signal_encoder::protocolNames()),
                         [](const ::testing::TestParamInfo<std::string>& param) {
                           std::string name;
                           // Test names may hold only letters, digits and underscores, so RC6-6-20
                           // becomes RC6_6_20. The results must stay unique: two protocols
                           // differing only in punctuation would clash.
                           for (char c : param.param) name += isalnum(c) ? c : '_';
                           return name;
                         });

// --- Agreement with the predefined rows. ---

// The EFC number of a hex value, as the report computes it.
int efc(int x) {
  // For a byte this rotates the bits left by three: 8 * x drops the top three and x / 32 brings
  // them back at the bottom. For 239 it gives 1919 % 256 = 127, then z = 46 and the result 53.
  const int y = ((x / 32) + 8 * x) % 256;
  const int z = y ^ 0x51;
  // The remainder of a negative number is negative in C++, hence the added 256: for hex 253, z is
  // 190 and -91 becomes 165.
  return ((99 - z) % 256 + 256) % 256;
}

LearnedCode encode(const std::string& protocol, IrFields f, Shape shape,
                   uint16_t carrier_word = 0) {
  EncodeOptions options;
  options.shape = shape;
  // Word 0 keeps the protocol's nominal carrier. Any other word is turned into a frequency, then
  // into the relative offset the encoder takes.
  if (carrier_word != 0) {
    const double hz = 1e6 / (carrier_word * signal_encoder::kCarrierUnitUs);
    options.distortion.carrier_offset = hz / signal_encoder::nominalCarrierHz(protocol) - 1.0;
  }
  LearnedCode code;
  EXPECT_TRUE(signal_encoder::encodeLearnedCode(protocol, f, options, &code));
  if (carrier_word != 0) {
    // Confirms that the offset led back to the requested word after rounding, since the expected
    // names depend on it.
    EXPECT_EQ(code.carrier_word, carrier_word);
  }
  return code;
}

IrFields nec(uint32_t d, uint32_t s, uint32_t f) {
  IrFields fields;
  fields.device = d;
  fields.subdevice = s;
  fields.function = f;
  return fields;
}

TEST(PredefinedAgreement, NecRows) {
  struct Case {
    const char* protocol;
    IrFields fields;
    Shape shape;
    int subdevice;
    int efc;
  };
  // The pairs D=0, S=255 and D=0, S=0 differ on purpose: the first adds up to 255 and reports no
  // subdevice, the second reports a real subdevice 0.
  const Case cases[] = {
      {"NEC1", nec(4, 251, 8), Shape::kOnceAndRepeat, -1, 53},  // SubDev empty: 4 + 251 = 255
      {"NEC1", nec(4, 7, 0x12), Shape::kRepeatOnly, 7, 119},
      {"NEC2", nec(0, 64, 0x12), Shape::kOnceAndRepeat, 64, 119},
      {"NEC2", nec(0, 255, 0), Shape::kRepeatOnly, -1, 181},
      {"NEC2", nec(0, 0, 255), Shape::kManyCopies, 0, 18},
  };
  for (const Case& c : cases) {
    // Word 0x6D is 109, on the NEC2 side of the Pioneer split. From 106 down the NEC2 cases would
    // decode as Pioneer, whose row comes first.
    const std::vector<Decoded> got = decodeAll(encode(c.protocol, c.fields, c.shape, 0x6D));
    ASSERT_EQ(got.size(), 1u) << c.protocol;
    EXPECT_EQ(got[0].protocol, c.protocol);
    EXPECT_EQ(got[0].device, static_cast<int>(c.fields.device));
    EXPECT_EQ(got[0].subdevice, c.subdevice);
    EXPECT_EQ(got[0].obc, static_cast<int>(c.fields.function));
    EXPECT_EQ(efc(got[0].hex[0]), c.efc) << c.protocol << " F=" << c.fields.function;
    EXPECT_EQ(got[0].hex[1], -1);
  }
}

TEST(PredefinedAgreement, TwoFramePioneerGivesTwoDecodes) {
  for (uint16_t word : {uint16_t{102}, uint16_t{104}, uint16_t{106}}) {
    LearnedCode a = encode("Pioneer", nec(0xA0, 0x5F, 0x08), Shape::kSingleFrame, word);
    LearnedCode b = encode("Pioneer", nec(0xA1, 0x5F, 0x40), Shape::kSingleFrame, word);
    std::vector<int32_t> durations = a.durations;
    // Each frame is 34 mark and space pairs: the lead-in, 32 bits and the final mark with its
    // lead-out. Joined they make 68 pairs, with the second frame starting at pair 34.
    durations.insert(durations.end(), b.durations.begin(), b.durations.end());
    // The pairs sit wholly in the repeat part or wholly in the once part, and the decodes must be
    // the same. D=160 with S=95 adds up to 255 and hides the subdevice; D=161 does not.
    for (int once : {0, 68}) {
      const std::vector<Decoded> got = decodeAll(durations, a.frequency_hz, once, 68 - once);
      ASSERT_EQ(got.size(), 2u) << "carrier word " << word << " once " << once;
      EXPECT_EQ(describe(got[0]), "Pioneer D=160 S=-1 F=8 hex=239 misc='' error='' at 0_34");
      EXPECT_EQ(describe(got[1]), "Pioneer D=161 S=95 F=64 hex=253 misc='' error='' at 34_34");
      EXPECT_EQ(efc(got[0].hex[0]), 53);
      EXPECT_EQ(efc(got[1].hex[0]), 165);
    }
  }
}

TEST(PredefinedAgreement, CarrierWordsAroundThePioneerSplit) {
  // Carrier words 102..106 (39.1-40.6 kHz) are Pioneer's; 107 and up belong to NEC2.
  const struct {
    uint16_t word;
    const char* protocol;
  } cases[] = {{100, "Pioneer"}, {106, "Pioneer"}, {107, "NEC2"}, {109, "NEC2"}, {115, "NEC2"}};
  for (const auto& c : cases) {
    EncodeOptions options;
    options.shape = Shape::kOnceAndRepeat;
    LearnedCode code;
    const double hz = 1e6 / (c.word * signal_encoder::kCarrierUnitUs);
    // The code is always encoded as NEC2 and only its carrier moves, so the name can change for no
    // other reason. Word 106, about 39.1 kHz, is an offset of roughly +1.8% from 38.4 kHz.
    options.distortion.carrier_offset = hz / 38400 - 1.0;
    ASSERT_TRUE(signal_encoder::encodeLearnedCode("NEC2", nec(1, 2, 3), options, &code));
    ASSERT_EQ(code.carrier_word, c.word);
    const std::vector<Decoded> got = decodeAll(code);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].protocol, c.protocol) << "carrier word " << c.word;
  }
}

TEST(PredefinedAgreement, Rc5AndRc6Rows) {
  IrFields rc5;
  rc5.device = 5;
  rc5.function = 12;
  IrFields rc5x;
  rc5x.device = 16;
  rc5x.subdevice = 5;
  rc5x.function = 48;
  IrFields rc6;
  rc6.device = 255;
  rc6.function = 200;
  const struct {
    const char* protocol;
    IrFields fields;
    int subdevice;
  } cases[] = {{"RC5", rc5, -1}, {"RC5x", rc5x, 5}, {"RC6", rc6, -1}};
  for (const auto& c : cases) {
    const std::vector<Decoded> got = decodeAll(encode(c.protocol, c.fields, Shape::kRepeatOnly));
    ASSERT_EQ(got.size(), 1u) << c.protocol;
    EXPECT_EQ(got[0].protocol, c.protocol);
    EXPECT_EQ(got[0].device, static_cast<int>(c.fields.device));
    EXPECT_EQ(got[0].subdevice, c.subdevice);
    EXPECT_EQ(got[0].obc, static_cast<int>(c.fields.function));
    // These rows have no hex rule, so hex[0] stays at -1.
    EXPECT_EQ(got[0].hex[0], -1) << "no EFC for " << c.protocol;
  }
}

}  // namespace
}  // namespace burstlex
