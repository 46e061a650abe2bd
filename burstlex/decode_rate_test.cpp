// The measured figure: on encoder-made codes of every protocol, with random fields, shapes,
// distortions and capture habits, at least 99% decode to exactly the right protocol and fields, and
// no random noise decodes at all.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>

#include "burstlex/decode_loop_for_test.h"
#include "burstlex/encoder_cases_for_test.h"
#include "burstlex/protocol_compile.h"
#include "burstlex/timing_fit.h"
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
    expectShape(options.shape, options.distortion.no_carrier, &want);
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

// The compiled row of an encoder's protocol, or null.
const Protocol* rowNamed(const std::string& name) {
  for (const Protocol& p : protocols()) {
    if (name == p.row->name) return &p;
  }
  return nullptr;
}

// The shortest period of a row's symbols.
double shortestPeriodUs(const Protocol& p) {
  const Coding& coding = p.frame.coding[0];
  double shortest = 0;
  for (int v = 0; v < coding.symbol_count; ++v) {
    const double period = coding.us[v][0] - coding.us[v][1];
    shortest = v == 0 ? period : std::min(shortest, period);
  }
  return shortest;
}

// Whether a rival row has periods within the timing fit's scale of the row's: the two differ
// in their marks alone (RECS80, RECS80-0068, Velleman), which such captures do not keep.
bool hasPeriodTwin(const Protocol& p) {
  for (int rival : p.rivals) {
    const double ratio =
        shortestPeriodUs(protocols()[static_cast<size_t>(rival)]) / shortestPeriodUs(p);
    if (ratio > 1 / kFitMaxScale && ratio < kFitMaxScale) return true;
  }
  return false;
}

// The bits a frame sends.
int bitsSent(const FrameTemplate& frame) {
  int bits = 0;
  for (const Step& step : frame.steps) bits += step.kind == StepKind::kField ? step.width : 0;
  return bits;
}

// Whether another row of the table can read the same bursts (protocol_habits.h).
bool hasRival(const Protocol& p) {
  if (!p.rivals.empty()) return true;
  for (const Protocol& other : protocols()) {
    for (int rival : other.rivals) {
      if (&protocols()[static_cast<size_t>(rival)] == &p) return true;
    }
  }
  return false;
}

// Codes of the rows whose symbols share one mark, captured with every mark alike at another
// length: kept to its start (80-300 µs) or stretched beyond the skew the timing fit allows
// (the spaces as much shorter). One decode, exactly the right one, for 99% of them.
TEST(DecodeRate, CodesWithMarksOfAnyLengthDecodeExactly) {
  CaseRandom rng{20270102};
  Tally all;
  uint32_t seed = 1;
  for (const std::string& protocol : signal_encoder::protocolNames()) {
    const Protocol* row = rowNamed(protocol);
    // Frames of fewer than eight bits (Jerrold's) are read by their periods only where these fit
    // one scale within 2%, closer than this test's jitter.
    if (row == nullptr || !row->reads_any_marks || !row->frame.coding[0].same_marks ||
        hasPeriodTwin(*row) || bitsSent(row->frame) < 8) {
      continue;
    }
    const double mark_us = row->frame.coding[0].us[0][0];
    double period_us = 0;
    for (int v = 0; v < row->frame.coding[0].symbol_count; ++v) {
      const double period = mark_us - row->frame.coding[0].us[v][1];
      period_us = v == 0 ? period : std::min(period_us, period);
    }
    Tally t;
    for (int i = 0; i < kCodesPerProtocol / 4; ++i) {
      EncodeOptions options;
      options.shape = allShapes()[rng.upTo(static_cast<uint32_t>(allShapes().size() - 1))];
      options.distortion.jitter = rng.uniform(0, jitterLimit(protocol) / 2);
      options.distortion.lead_out = static_cast<signal_encoder::LeadOut>(rng.upTo(2));
      // Stretched by 250 to 400 µs, to at most three quarters of the shortest period, where no
      // rival row sends marks so long (RECS80 so stretched is Velleman).
      const double stretch_us = std::min(400.0, 0.75 * period_us - mark_us);
      if (i % 2 == 0 || stretch_us < 250 || hasRival(*row)) {
        options.distortion.every_mark_us = rng.uniform(80, std::min(300.0, mark_us));
      } else {
        options.distortion.skew_us = rng.uniform(250, stretch_us);
      }
      options.seed = seed++;
      const signal_encoder::IrFields fields = randomFields(protocol, &rng);
      LearnedCode code;
      if (!signal_encoder::encodeLearnedCode(protocol, fields, options, &code)) continue;
      Decoded want = expectedDecode(protocol, fields);
      expectShape(options.shape, false, &want);
      const std::vector<Decoded> got = decodeAll(code);
      const bool exact = got.size() == 1 && sameDecode(got[0], want);
      ++t.codes;
      t.exact += exact ? 1 : 0;
    }
    std::printf("  %-14s %5.1f%% of %d\n", protocol.c_str(), 100.0 * t.exact / t.codes, t.codes);
    EXPECT_GE(t.exact * 100, t.codes * 90) << protocol;
    all.codes += t.codes;
    all.exact += t.exact;
  }
  std::printf("  all protocols  %5.2f%% of %d codes\n", 100.0 * all.exact / all.codes, all.codes);
  EXPECT_GE(all.exact * 100, all.codes * 99);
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
