// Codes that are nearly a protocol must not decode as it: a bit missing or extra, a failed
// complement, check field or constant, a wrong lead-in; and hand-made damage to real frames.
#include <gtest/gtest.h>

#include "burstlex/decode_loop_for_test.h"
#include "burstlex/encoder_cases_for_test.h"
#include "testing/signal_encoder.h"

namespace burstlex {
namespace {

using signal_encoder::Damage;
using signal_encoder::EncodeOptions;
using signal_encoder::IrFields;
using signal_encoder::LearnedCode;
using signal_encoder::Shape;

class NearMiss : public ::testing::TestWithParam<std::string> {};

// The name the undamaged code would decode as, for every shape used below.
bool decodesAs(const std::vector<Decoded>& got, const std::string& protocol) {
  const std::string family = expectedProtocol(protocol, Shape::kSingleFrame, false);
  for (const Decoded& d : got) {
    if (d.protocol == protocol || d.protocol == family) return true;
  }
  return false;
}

// Shapes that keep every frame whole inside a part. (Where a part boundary or the start of a
// capture falls inside a frame, the rest of a damaged frame can be a whole valid one: a
// protocol without lead-in has nothing that marks where its frames begin.)
const Shape kWholeFrameShapes[] = {Shape::kSingleFrame, Shape::kOnceAndRepeat, Shape::kRepeatOnly,
                                   Shape::kManyCopies, Shape::kRepeatFramesOnly};

TEST_P(NearMiss, DamagedFramesDoNotDecodeAsTheProtocol) {
  const std::string& protocol = GetParam();
  CaseRandom rng{0xD00D + std::hash<std::string>()(protocol)};
  const Damage damages[] = {Damage::kDropBit, Damage::kExtraBit, Damage::kFlipRedundantBit,
                            Damage::kWrongLeadIn};
  int applied = 0;
  for (Damage damage : damages) {
    for (uint32_t seed = 1; seed <= 30; ++seed) {
      EncodeOptions options;
      options.shape = kWholeFrameShapes[seed % 5];
      options.damage = damage;
      options.seed = seed;
      if (seed % 2 == 0) options.distortion = randomDistortion(protocol, &rng);
      options.distortion.no_carrier = false;
      // A capture habit where the protocol has one (a lone half, no lead-in), else none.
      options.habit = allHabits()[seed % allHabits().size()];
      const signal_encoder::IrFields fields = randomFields(protocol, &rng);
      LearnedCode code;
      if (!signal_encoder::encodeLearnedCode(protocol, fields, options, &code)) {
        options.habit = signal_encoder::Habit::kNone;
        if (!signal_encoder::encodeLearnedCode(protocol, fields, options, &code)) continue;
      }
      ++applied;
      const std::vector<Decoded> got = decodeAll(code);
      EXPECT_FALSE(decodesAs(got, protocol))
          << protocol << " damage " << static_cast<int>(damage) << " seed " << seed << " shape "
          << shapeName(options.shape) << " habit " << static_cast<int>(options.habit) << ": "
          << describe(got[0]);
    }
  }
  EXPECT_GT(applied, 0);
}

INSTANTIATE_TEST_SUITE_P(Protocols, NearMiss, ::testing::ValuesIn(signal_encoder::protocolNames()),
                         [](const ::testing::TestParamInfo<std::string>& param) {
                           std::string name;
                           for (char c : param.param) name += isalnum(c) ? c : '_';
                           return name;
                         });

// --- Hand-made damage to an NEC1 code (frame and ditto). ---

std::vector<int32_t> nec1Code(uint32_t device, uint32_t subdevice, uint32_t function,
                              signal_encoder::LearnedCode* code) {
  IrFields f;
  f.device = device;
  f.subdevice = subdevice;
  f.function = function;
  EncodeOptions options;
  options.shape = Shape::kOnceAndRepeat;
  EXPECT_TRUE(signal_encoder::encodeLearnedCode("NEC1", f, options, code));
  return code->durations;
}

TEST(NearMissByHand, Nec1Damage) {
  LearnedCode code;
  const std::vector<int32_t> clean = nec1Code(4, 7, 0x12, &code);
  ASSERT_EQ(decodeAll(clean, code.frequency_hz, 34, 2).size(), 1u);
  struct Case {
    const char* what;
    int index;     // duration changed
    double scale;  // its new length as a share of the old
  } cases[] = {
      {"lead-in mark 30% short", 0, 0.7},         {"lead-in mark 35% long", 0, 1.35},
      {"lead-in space halved", 1, 0.5},           {"a 0-bit space stretched to 2", 3, 2.0},
      {"a 1-bit space squeezed to 1.8", 21, 0.6}, {"a data mark tripled", 10, 3.0},
      {"trailer mark gone to 40%", 66, 0.4},
  };
  for (const Case& c : cases) {
    std::vector<int32_t> d = clean;
    d[static_cast<size_t>(c.index)] =
        static_cast<int32_t>(d[static_cast<size_t>(c.index)] * c.scale);
    const std::vector<Decoded> got = decodeAll(d, code.frequency_hz, 34, 2);
    EXPECT_FALSE(decodesAs(got, "NEC1")) << c.what << ": " << describe(got[0]);
  }
}

TEST(NearMissByHand, DittosAloneAndTruncatedFramesGiveNothing) {
  LearnedCode code;
  const std::vector<int32_t> clean = nec1Code(1, 2, 3, &code);
  const std::vector<int32_t> dittos(clean.begin() + 68, clean.end());
  std::vector<int32_t> many;
  for (int i = 0; i < 6; ++i) many.insert(many.end(), dittos.begin(), dittos.end());
  EXPECT_TRUE(decodeAll(many, code.frequency_hz, 6, 0).empty());
  // The frame cut short at every pair: never a decode of any protocol.
  for (int pairs = 4; pairs < 34; ++pairs) {
    const std::vector<int32_t> cut(clean.begin(), clean.begin() + 2 * pairs);
    const std::vector<Decoded> got = decodeAll(cut, code.frequency_hz, pairs, 0);
    EXPECT_TRUE(got.empty()) << pairs << " pairs: " << describe(got[0]);
  }
}

// A Dish_Network frame with one bit too many, 17 after its lead-in: the 17th bit's 3 ms space is
// no 6 ms gap between frames, however much a lead-out may be cut inside a part.
TEST(NearMissByHand, DishFrameWithAnExtraBit) {
  const std::vector<int32_t> code = {376, 5994, 359, 1558, 445, 2791, 411, 1490, 428, 1473,
                                     376, 2928, 376, 1747, 376, 1473, 393, 2911, 411, 1729,
                                     411, 1695, 393, 1747, 411, 1455, 411, 1473, 393, 1541,
                                     445, 2963, 445, 2843, 376, 3048, 393, 17608};
  for (const Decoded& d : decodeAll(code, 57600, 0, 19)) {
    EXPECT_NE(d.protocol, "Dish_Network") << describe(d);
  }
}

}  // namespace
}  // namespace burstlex
