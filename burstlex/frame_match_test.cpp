// Reading one frame at a position: tolerances, merged half-bits, part ends, fit and seeds.
#include "burstlex/frame_match.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "burstlex/encoder_cases_for_test.h"
#include "burstlex/protocol_compile.h"
#include "testing/signal_encoder.h"

namespace burstlex {
namespace {

const Protocol& protocolNamed(const char* name) {
  for (const Protocol& p : protocols()) {
    if (std::string(p.row->name) == name) return p;
  }
  ADD_FAILURE() << name;
  return protocols()[0];
}

// An RC5 frame D=5 F=12 T=0 by hand, in half-bits (0 = mark, space; 1 = space, mark): the
// start mark, ~F bit 6 = 1, T = 0, D = 00101, F = 001100, then the lead-out.
std::vector<int32_t> rc5Frame(double scale, int skew) {
  const int half = 889;
  const int levels[] = {1, -1, 1,  1, -1, 1,  -1, 1,  -1, -1, 1,  1, -1, -1,
                        1, 1,  -1, 1, -1, -1, 1,  -1, 1,  1,  -1, 1, -1};
  std::vector<int32_t> out;
  int run = 0, level = 1;
  auto flush = [&](double extra_us) {
    const double us = run * half * scale + extra_us + (level > 0 ? skew : -skew);
    out.push_back(static_cast<int32_t>(us));
  };
  for (int l : levels) {
    if (l != level) {
      flush(0);
      run = 0;
      level = l;
    }
    ++run;
  }
  flush(90000);  // the last half-bit is a space: it runs into the lead-out
  return out;
}

TEST(FrameMatch, Rc5ByHandWithinTolerance) {
  const Protocol& rc5 = protocolNamed("RC5");
  for (double scale : {0.9, 1.0, 1.1}) {
    for (int skew : {0, 150}) {
      const std::vector<int32_t> d = rc5Frame(scale, skew);
      const BurstStream s{d.data(), static_cast<int>(d.size() / 2), 0, 36000};
      FrameMatch m;
      ASSERT_TRUE(matchFrame(s, rc5.frame, nullptr, 0, Fields{}, &m)) << scale << " " << skew;
      EXPECT_EQ(fieldValue(m.fields, 'D'), 5u);
      EXPECT_EQ(fieldValue(m.fields, 'F'), 12u);
      EXPECT_EQ(fieldValue(m.fields, 'T'), 0u);
      EXPECT_EQ(m.end, static_cast<int>(d.size()));
    }
  }
}

TEST(FrameMatch, ScaleOutsideTheLearnersRangeIsRefused) {
  const Protocol& rc5 = protocolNamed("RC5");
  for (double scale : {0.75, 1.3}) {
    const std::vector<int32_t> d = rc5Frame(scale, 0);
    const BurstStream s{d.data(), static_cast<int>(d.size() / 2), 0, 36000};
    FrameMatch m;
    EXPECT_FALSE(matchFrame(s, rc5.frame, nullptr, 0, Fields{}, &m)) << scale;
  }
}

TEST(FrameMatch, SeedMustAgree) {
  const Protocol& rc5 = protocolNamed("RC5");
  const std::vector<int32_t> d = rc5Frame(1.0, 0);
  const BurstStream s{d.data(), static_cast<int>(d.size() / 2), 0, 36000};
  Fields seed;
  mergeField(&seed, 'D', 5, 5, 0);
  FrameMatch m;
  EXPECT_TRUE(matchFrame(s, rc5.frame, nullptr, 0, seed, &m));
  seed = Fields{};
  mergeField(&seed, 'D', 6, 5, 0);
  EXPECT_FALSE(matchFrame(s, rc5.frame, nullptr, 0, seed, &m));
}

TEST(FrameMatch, LeadOutInsideAPartMustBeLongButAtItsEndMayBeCutOrAbsent) {
  const Protocol& rc5 = protocolNamed("RC5");
  std::vector<int32_t> d = rc5Frame(1.0, 0);
  d.insert(d.end(), d.begin(), d.end());  // two frames
  const int pairs = static_cast<int>(d.size() / 2);
  const size_t first_gap = d.size() / 2 - 1;
  FrameMatch m;
  d[first_gap] = 3000;  // a short gap inside the once part
  EXPECT_FALSE(matchFrame(BurstStream{d.data(), pairs, 0, 0}, rc5.frame, nullptr, 0, {}, &m));
  // The same gap ending the once part: cut short, accepted.
  EXPECT_TRUE(
      matchFrame(BurstStream{d.data(), pairs / 2, pairs / 2, 0}, rc5.frame, nullptr, 0, {}, &m));
  EXPECT_FALSE(m.lead_out_missing);
  d[first_gap] = 50;  // not stored at all
  EXPECT_TRUE(
      matchFrame(BurstStream{d.data(), pairs / 2, pairs / 2, 0}, rc5.frame, nullptr, 0, {}, &m));
  EXPECT_TRUE(m.lead_out_missing);
  d[first_gap] = 1500;  // as long as a data space: not a lead-out even there
  EXPECT_FALSE(
      matchFrame(BurstStream{d.data(), pairs / 2, pairs / 2, 0}, rc5.frame, nullptr, 0, {}, &m));
}

// Codes to read both ways: every protocol in every shape with random distortions and capture
// habits, the same roughly jittered beyond what the decoder takes (durations between symbols),
// and noise.
std::vector<signal_encoder::LearnedCode> codesToReadBothWays() {
  std::vector<signal_encoder::LearnedCode> codes;
  CaseRandom rng{77};
  const std::vector<signal_encoder::Shape>& shapes = allShapes();
  uint32_t seed = 1;
  for (const std::string& protocol : signal_encoder::protocolNames()) {
    for (size_t i = 0; i < shapes.size() + 4; ++i) {
      signal_encoder::EncodeOptions options;
      options.shape = shapes[i % shapes.size()];
      options.distortion = randomDistortion(protocol, &rng);
      if (i >= shapes.size()) options.distortion.jitter = 0.3;
      options.habit = randomHabit(&rng);
      options.seed = ++seed;
      signal_encoder::LearnedCode code;
      if (signal_encoder::encodeLearnedCode(protocol, randomFields(protocol, &rng), options,
                                            &code)) {
        codes.push_back(code);
      }
    }
  }
  for (int pairs : {6, 60, 600}) {
    std::vector<double> once, repeat;
    for (int i = 0; i < 2 * pairs; ++i) {
      const double us = 150.0 + rng.upTo(i % 3 == 0 ? 3000 : 12000);
      (i < pairs ? once : repeat).push_back(i % 2 == 0 ? us : -us);
    }
    codes.push_back(signal_encoder::learnedCodeFromDurations(once, repeat, 38000));
  }
  return codes;
}

bool sameMatch(bool found_a, const FrameMatch& a, bool found_b, const FrameMatch& b) {
  return found_a == found_b && std::memcmp(&a.fields, &b.fields, sizeof(Fields)) == 0 &&
         a.end == b.end && a.lead_out_missing == b.lead_out_missing && a.residual == b.residual;
}

// The direct reading of symbols that fit one value only, within the search or of a whole frame
// step by step, is the search's reading: at every mark of every code, for each frame of each
// protocol, unseeded and seeded with the fields the last reading found, by symbols and
// (pulse-width frames) by period, the same match or none.
TEST(FrameMatch, DirectReadingIsTheSearchsReading) {
  int read = 0;
  for (const signal_encoder::LearnedCode& code : codesToReadBothWays()) {
    const BurstStream s{code.durations.data(), code.once_pairs, code.repeat_pairs,
                        code.frequency_hz};
    std::vector<double> us;
    const BurstStream laid = withDurations(s, &us);
    for (const Protocol& p : protocols()) {
      std::vector<const FrameTemplate*> frames{&p.frame};
      if (p.has_repeat) frames.push_back(&p.repeat);
      if (p.has_wrapper) frames.push_back(&p.wrapper);
      if (p.has_halves) frames.insert(frames.end(), {&p.half[0], &p.half[1]});
      for (const FrameTemplate* frame : frames) {
        Fields seed;
        for (int at = 0; at < streamLength(laid); at += 2) {
          for (MarkReading reading :
               {MarkReading::kNominal, MarkReading::kPulseWidthPeriods, MarkReading::kAnyMarks}) {
            if (reading == MarkReading::kPulseWidthPeriods && !p.reads_by_period) continue;
            if (reading == MarkReading::kAnyMarks && !p.reads_any_marks) continue;
            for (const Fields& from : {Fields{}, seed}) {
              FrameMatch direct, search;
              const bool a = matchFrame(laid, *frame, p.row->check, at, from, &direct, reading);
              const bool b =
                  matchFrameBySearch(laid, *frame, p.row->check, at, from, &search, reading);
              ASSERT_TRUE(sameMatch(a, direct, b, search))
                  << p.row->name << " at " << at << " found " << a << "/" << b << " end "
                  << direct.end << "/" << search.end << " residual " << direct.residual << "/"
                  << search.residual;
              if (a) seed = direct.fields;
              read += a ? 1 : 0;
            }
          }
        }
      }
    }
  }
  EXPECT_GT(read, 0);
}

// Where spaces between two symbols' leave many readings, the search tries them until its budget
// runs out and keeps the best found by then: symbols read directly between them must charge the
// budget as the search would, or it keeps another reading.
TEST(FrameMatch, DirectReadingChargesTheSearchsBudget) {
  Coding coding;
  FrameTemplate frame;
  ASSERT_TRUE(parseCoding("1,-1|1,-2", 300, &coding));
  ASSERT_TRUE(parseFrame("8,-4,D:8,S:8,F:8,E:8,1,^60m", coding, 300, false, &frame));
  CaseRandom rng{5};
  int read = 0;
  for (int trial = 0; trial < 300; ++trial) {
    std::vector<int32_t> d{2400, 1200};
    const uint32_t between = 2 + rng.upTo(5);  // about one symbol in `between` has two readings
    for (int bit = 0; bit < 32; ++bit) {
      const double space = rng.upTo(between) == 0 ? 450 : rng.upTo(1) == 0 ? 300 : 600;
      d.push_back(static_cast<int32_t>(rng.uniform(280, 340)));
      d.push_back(static_cast<int32_t>(space * rng.uniform(0.95, 1.05)));
    }
    d.push_back(300);
    d.push_back(40000);
    const BurstStream s{d.data(), static_cast<int>(d.size() / 2), 0, 38000};
    FrameMatch direct, search;
    const bool a = matchFrame(s, frame, nullptr, 0, Fields{}, &direct);
    const bool b = matchFrameBySearch(s, frame, nullptr, 0, Fields{}, &search);
    ASSERT_TRUE(sameMatch(a, direct, b, search)) << trial;
    read += a ? 1 : 0;
  }
  EXPECT_GT(read, 0);
}

}  // namespace
}  // namespace burstlex
