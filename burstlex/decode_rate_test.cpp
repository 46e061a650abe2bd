// The measured figure: on encoder-made codes of every protocol, with random fields, shapes,
// distortions and capture habits, at least 99% decode to exactly the right protocol and fields, and
// no random noise decodes at all.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>

#include "burstlex/decode_loop_for_test.h"
#include "burstlex/encoder_cases_for_test.h"
#include "testing/signal_encoder.h"

namespace burstlex {
namespace {

using signal_encoder::EncodeOptions;
using signal_encoder::LearnedCode;

constexpr int kCodesPerProtocol = 400;

struct Tally {
  int codes = 0;
  int exact = 0;
};

// One decode, with the right protocol and fields.
bool decodesExactly(const std::string& protocol, CaseRandom* rng, uint32_t seed) {
  const std::vector<signal_encoder::Shape>& shapes = allShapes();
  for (;;) {
    EncodeOptions options;
    options.shape = shapes[rng->upTo(static_cast<uint32_t>(shapes.size() - 1))];
    options.distortion = randomDistortion(protocol, rng);
    options.habit = randomHabit(rng);
    options.seed = seed;
    const signal_encoder::IrFields fields = randomFields(protocol, rng);
    LearnedCode code;
    if (!signal_encoder::encodeLearnedCode(protocol, fields, options, &code)) continue;
    Decoded want = expectedDecode(protocol, fields);
    want.protocol = expectedProtocol(protocol, options.shape, options.distortion.no_carrier);
    noteHabit(options.habit, &want);
    const std::vector<Decoded> got = decodeAll(code);
    return got.size() == 1 && sameDecode(got[0], want);
  }
}

TEST(DecodeRate, AtLeast99PercentOfDistortedCodesDecodeExactly) {
  CaseRandom rng{20240611};
  std::map<std::string, Tally> tallies;
  Tally all;
  uint32_t seed = 1;
  for (const std::string& protocol : signal_encoder::protocolNames()) {
    Tally& t = tallies[protocol];
    for (int i = 0; i < kCodesPerProtocol; ++i) {
      const bool exact = decodesExactly(protocol, &rng, seed++);
      ++t.codes;
      ++all.codes;
      t.exact += exact ? 1 : 0;
      all.exact += exact ? 1 : 0;
    }
  }
  for (const auto& [protocol, t] : tallies) {
    std::printf("  %-14s %5.1f%%\n", protocol.c_str(), 100.0 * t.exact / t.codes);
    EXPECT_GE(t.exact * 100, t.codes * 95) << protocol;
  }
  const double rate = 100.0 * all.exact / all.codes;
  std::printf("  all protocols  %5.2f%% of %d codes\n", rate, all.codes);
  EXPECT_GE(rate, 99.0);
}

// Durations of a noise code: uniform over the range learned codes use, or IR-like multiples
// of a random unit.
std::vector<int32_t> noise(CaseRandom* rng, int durations, bool ir_like) {
  std::vector<int32_t> out;
  const double unit = rng->uniform(150, 1000);
  const int multiples[] = {1, 1, 1, 2, 2, 3, 4, 8, 16, 40, 80};
  for (int i = 0; i < durations; ++i) {
    double us = ir_like ? unit * multiples[rng->upTo(10)] * rng->uniform(0.9, 1.1)
                        : rng->uniform(50, 20000);
    out.push_back(static_cast<int32_t>(us));
  }
  return out;
}

TEST(DecodeRate, NoNoiseDecodes) {
  CaseRandom rng{77};
  int decoded = 0;
  for (int i = 0; i < 4000; ++i) {
    const int pairs = 4 + static_cast<int>(rng.upTo(120));
    const int once = static_cast<int>(rng.upTo(static_cast<uint32_t>(pairs)));
    const std::vector<int32_t> d = noise(&rng, 2 * pairs, i % 2 == 0);
    const int32_t hz = i % 3 == 0 ? 0 : static_cast<int32_t>(rng.uniform(30000, 60000));
    const std::vector<Decoded> got = decodeAll(d, hz, once, pairs - once);
    if (!got.empty()) {
      ++decoded;
      ADD_FAILURE() << "noise code " << i << " decoded as " << describe(got[0]);
    }
  }
  EXPECT_EQ(decoded, 0);
}

}  // namespace
}  // namespace burstlex
