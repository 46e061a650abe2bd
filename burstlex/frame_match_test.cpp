// Reading one frame at a position: tolerances, merged half-bits, part ends, fit and seeds.
#include "burstlex/frame_match.h"

#include <gtest/gtest.h>

#include <vector>

#include "burstlex/protocol_table.h"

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

}  // namespace
}  // namespace burstlex
