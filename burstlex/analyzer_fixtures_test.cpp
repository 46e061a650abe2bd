// Readings of real-looking codes worked out by hand: the shapes of power sockets, fans, lamps,
// toys and air conditioners as learning hardware stores them, and the signals that must get no
// reading because they are too short or too irregular to hold a code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "burstlex/burstlex.h"
#include "burstlex/decode_loop_for_test.h"
#include "burstlex/encoder_cases_for_test.h"
#include "testing/irp_row.h"

namespace burstlex {
namespace {

using irp_row::Capture;

// `count` bits of the hexadecimal `value`, the first digit's leading bits dropped as needed.
std::vector<uint8_t> bitsOf(const std::string& value, size_t count) {
  std::vector<uint8_t> bits;
  for (char c : value) {
    const int digit = c <= '9' ? c - '0' : c - 'A' + 10;
    for (int b = 3; b >= 0; --b) bits.push_back(static_cast<uint8_t>((digit >> b) & 1));
  }
  bits.erase(bits.begin(), bits.end() - static_cast<long>(count));
  return bits;
}

struct Fixture {
  const char* what;
  const char* irp;  // what was sent
  const char* value;
  size_t bits;
  Capture capture;
  const char* protocol;  // what must be read
  const char* misc;
  const char* error;
};

Capture capture(int frames, double jitter, double skew_us, int broken = 0) {
  Capture c;
  c.frames = frames;
  c.jitter = jitter;
  c.skew_us = skew_us;
  c.broken_marks = broken;
  c.seed = 7;
  return c;
}

// The unit is the short mark as measured, the learner's skew in it (600 µs sent, 60 µs longer
// read: 660, written on the grid as 650); every other length is given in that unit, the lead-out
// in ms, each on its grid. A lone frame whose lead-out was lost is given 100 ms.
TEST(AnalyzerFixtures, RealLookingCodesReadAsWorkedOut) {
  Capture cut = capture(3, 0.05, 40);
  Capture first_once = capture(2, 0.03, 40);
  first_once.layout = irp_row::Layout::kFirstOnce;
  cut.cut_start = true;
  Capture lone = capture(1, 0.05, 60);
  lone.lead_out_lost = true;
  const Fixture fixtures[] = {
      {"power socket: 27 bursts, 7 copies 36 ms apart, two marks broken",
       "{38k,600,msb}<1,-5.7|2.3,-5.7>(D:27,-36m)+", "2A5F0C3", 27, capture(7, 0.06, 60, 2),
       "?PW27", "{38k,650,msb}<1,-5|2.2,-5>(D:27,-40m)+{D=0x2A5F0C3}", "marks broken in two"},
      {"fan: pulse distance behind a lead-in", "{38k,400,msb}<1,-1|1,-3>(8,-4,D:24,1,-27m)+",
       "C03F81", 24, capture(3, 0.06, 80), "?PD24",
       "{38k,480,msb}<1,-0.7|1,-2.4>(6,-3,D:24,1,-30m)+{D=0xC03F81}", ""},
      {"air conditioner: one long frame, lead-out lost",
       "{38k,430,msb}<1,-1|1,-3>(8,-4,D:104,1,-20m)+", "23CB260100A40B084000000077", 104, lone,
       "?PD104",
       "{38k,480,msb}<1,-0.8|1,-2.4>(8,-3,D:104,1,-100m)+{D=0x23CB260100A40B084000000077}",
       "lead-out lost"},
      {"toy: bi-phase", "{36k,500,msb}<1,-1|-1,1>(D:16,-30m)+", "B51C", 16, capture(4, 0.05, 50),
       "?BP16", "{36k,500,msb}<1,-1|-1,1>(D:16,-30m)+{D=0xB51C}", ""},
      {"lamp: two bits a symbol, first copy cut",
       "{38k,300,msb}<1,-2|1,-3|1,-4|1,-5>(D:32,1,-20m)+", "1B9C5A3E", 32, cut, "?PP4-32",
       "{38k,340,msb}<1,-1.7|1,-2.6|1,-3.5|1,-4.4>(D:32,1,-20m)+{D=0x1B9C5A3E}", "frame cut"},
      {"fan: a trailer of a long space and a mark after the closing mark",
       "{38k,500,msb}<1,-1|1,-3>(8,-4,D:20,1,-8,1,-30m)+", "38B5D", 20, capture(3, 0.04, 50),
       "?PD20", "{38k,550,msb}<1,-0.8|1,-2.6>(8,-4,D:20,1,-8,1,-30m)+{D=0x38B5D}", ""},
      {"lamp: a closing mark longer than the data marks",
       "{38k,450,msb}<1,-1|1,-2.5>(D:20,4,-20m)+", "38B5D", 20, capture(3, 0.04, 50), "?PD20",
       "{38k,500,msb}<1,-0.8|1,-2.2>(D:20,4,-20m)+{D=0x38B5D}", ""},
      {"socket: pulse width with a trailer", "{38k,400,msb}<1,-3|3,-1>(D:20,-10,2,-25m)+", "38B5D",
       20, capture(3, 0.04, 50), "?PW20",
       "{38k,460,msb}<1,-2.6|2.8,-0.8>(D:20,-8,2,-30m)+{D=0x38B5D}", ""},
      {"air conditioner: a frame of mostly ones sent again after 5.2 ms, shorter than five of "
       "its usual spaces",
       "{38k,600,msb}<1,-1|1,-3>(7.5,-7.5,D:48,1,-5.2m)+", "FFF7F3FDFEBF", 48, capture(2, 0.03, 40),
       "?PD48", "{38k,650,msb}<1,-0.9|1,-2.8>(8,-6,D:48,1,-5m)+{D=0xFFF7F3FDFEBF}", ""},
      {"the same, learned as a once and a repeat part",
       "{38k,600,msb}<1,-1|1,-3>(7.5,-7.5,D:48,1,-5.2m)+", "FFF7F3FDFEBF", 48, first_once, "?PD48",
       "{38k,650,msb}<1,-0.9|1,-2.8>(8,-6,D:48,1,-5m)+{D=0xFFF7F3FDFEBF}", ""},
      {"remote definition: pulse distance of spaces two and three units long",
       "{38k,1025,msb}<1,-2|1,-3>(D:32,1,-64m)+", "C1A5F00F", 32, capture(1, 0, 0), "?PD32",
       "{38k,1000,msb}<1,-2|1,-3>(D:32,1,-70m)+{D=0xC1A5F00F}", ""},
      {"remote definition: pulse distance of a short space and one seven times as long",
       "{38k,600,msb}<1,-0.7|1,-6.7>(D:16,1,-120m)+", "A5C3", 16, capture(1, 0, 0), "?PD16",
       "{38k,600,msb}<1,-0.7|1,-6.5>(D:16,1,-100m)+{D=0xA5C3}", ""},
      {"remote definition: the long space seventeen times the short one",
       "{42k,740,msb}<1,-0.35|1,-6>(D:16,1,-120m)+", "5AC3", 16, capture(1, 0, 0), "?PD16",
       "{42k,750,msb}<1,-0.4|1,-6>(D:16,1,-100m)+{D=0x5AC3}", ""},
      {"remote definition: a lone frame whose lead-out, short of five median spaces, is far "
       "longer than any data space",
       "{38k,260,msb}<1,-4.8|1,-8.6>(14.5,-16,D:24,1,-8.3m)+", "3C5A96", 24, capture(1, 0, 0),
       "?PD24", "{38k,260,msb}<1,-4.8|1,-8.5>(15,-15,D:24,1,-7m)+{D=0x3C5A96}", ""},
      {"toy robot: eight bits after a lead-in mark, each a space and a mark, sent once",
       "{38k,850,msb}<1,-1|1,-4>(8,-4,D:7,1,-100m)+", "2D", 7, capture(1, 0.03, 30), "?PD8",
       "{38k,900,msb}<-0.9,1|-3.8,1>(8,D:8,-100m)+{D=0xAD}", ""},
      {"air purifier: a frame and dittos of a lead-in, one symbol and a closing mark",
       "{38k,750,msb}<1,-1|1,-2>(3,-1,D:21,1,-50m,(3,-1,1,-2,1,-50m)*)", "1A2B3C", 21,
       capture(5, 0.03, 40), "?PD21",
       "{38k,800,msb}<1,-0.9|1,-1.8>(3,-0.8,D:21,1,-50m,(3,-1,1,-2,1,-50m)*){D=0x1A2B3C}", ""},
      {"toy: frames sent back to back, 4.5 ms apart, with no lead-in",
       "{39k,560,msb}<1,-1|1,-3>(D:13,1,-8)+", "0A1B", 13, capture(6, 0.03, 20), "?PD13",
       "{39k,600,msb}<1,-0.9|1,-2.8>(D:13,1,-4m)+{D=0x0A1B}", ""},
      {"remote definition: frames back to back behind a lead-in, the space before the next "
       "lead-in shorter than the lead-in's own",
       "{38k,500,msb}<1,-1|1,-3>(16,-8,D:16,1,-7)+", "F567", 16, capture(3, 0, 0), "?PD16",
       "{38k,500,msb}<1,-1|1,-3>(15,-8,D:16,1,-4m)+{D=0xF567}", ""},
      {"remote definition: a keyboard's runs of one bit's length, 20 bits in six marks",
       "{38k,800,msb}<-1|1>(D:20,-70m)+", "ECB8D", 20, capture(1, 0, 0), "?NRZ20",
       "{38k,800,msb}<-1|1>(D:20,-70m)+{D=0xECB8D}", ""},
      {"the same keyboard, every 0 alone: spaces of one length, marks of three",
       "{38k,800,msb}<-1|1>(D:16,-70m)+", "ED6B", 16, capture(1, 0, 0), "?NRZ16",
       "{38k,800,msb}<-1|1>(D:16,-70m)+{D=0xED6B}", ""},
  };
  for (const Fixture& f : fixtures) {
    BurstlexForgetShapes();  // each fixture read as a file of its own
    signal_encoder::LearnedCode code;
    ASSERT_TRUE(irp_row::renderIrpRow(f.irp, bitsOf(f.value, f.bits), f.capture, &code)) << f.irp;
    const std::vector<Decoded> got = decodeAll(code);
    ASSERT_EQ(got.size(), 1u) << f.what;
    EXPECT_EQ(got[0].protocol, f.protocol) << f.what;
    EXPECT_EQ(got[0].misc, f.misc) << f.what;
    EXPECT_EQ(got[0].error, f.error) << f.what;
  }
}

// A frame of pulse-distance bits, 560 µs marks, 560 and 1690 µs spaces, a closing mark and a
// 40 ms lead-out; `lead` puts a 4500 µs mark and space before it.
std::vector<int32_t> pulseDistance(const std::string& bits, bool lead) {
  std::vector<int32_t> d;
  if (lead) d = {4500, 4500};
  for (char b : bits) d.insert(d.end(), {560, b == '1' ? 1690 : 560});
  d.insert(d.end(), {560, 40000});
  return d;
}

std::vector<int32_t> copies(const std::vector<int32_t>& frame, int n) {
  std::vector<int32_t> d;
  for (int i = 0; i < n; ++i) d.insert(d.end(), frame.begin(), frame.end());
  return d;
}

// Signals that hold no code: the tool lists them by the hex fallback row.
TEST(AnalyzerFixtures, TooShortOrIrregularSignalsGetNoReading) {
  std::vector<int32_t> stray_space = pulseDistance("1011001110001011", false);
  stray_space[9] = 1100;  // between the two space lengths
  std::vector<int32_t> five_marks;
  for (int i = 0; i < 20; ++i) five_marks.insert(five_marks.end(), {300 + 300 * (i % 5), 500});
  five_marks.back() = 30000;
  std::vector<int32_t> ramp;  // every duration longer than the one before
  for (int i = 0; i < 30; ++i) ramp.insert(ramp.end(), {400 + 45 * i, 500 + 60 * i});
  ramp.back() = 30000;
  std::vector<int32_t> one_length;  // nothing to tell bits apart by
  for (int i = 0; i < 24; ++i) one_length.insert(one_length.end(), {600, 600});
  one_length.back() = 30000;
  std::vector<int32_t> seven_pairs_of_bits;  // 14 bits, but seven symbols
  for (int32_t space : {600, 900, 1200, 1500, 1500, 600, 900}) {
    seven_pairs_of_bits.insert(seven_pairs_of_bits.end(), {300, space});
  }
  seven_pairs_of_bits.insert(seven_pairs_of_bits.end(), {300, 20000});
  // Six marks of runs of 800 µs bits, each 0.13 bit off its length (as noise of a unit's small
  // multiples lies).
  std::vector<int32_t> loose_runs;
  for (int32_t us : {904, 904, 1496, 1496, 696, 1704, 904, 2296, 1704, 696, 1496}) {
    loose_runs.push_back(us);
  }
  loose_runs.push_back(70000);
  std::vector<int32_t> glitches;
  for (int i = 0; i < 24; ++i) glitches.insert(glitches.end(), {30, i % 3 == 0 ? 150 : 30});
  glitches.back() = 30000;
  const struct {
    const char* what;
    std::vector<int32_t> durations;
  } cases[] = {
      {"seven symbols of four space lengths, copied", copies(seven_pairs_of_bits, 3)},
      {"marks and spaces of one and five carrier periods", glitches},
      {"runs in fewer marks than data symbols, fitting one bit's length loosely", loose_runs},
      {"the same, sent twice: each frame has fewer marks than data symbols", copies(loose_runs, 2)},
      {"seven data symbols, copied", copies(pulseDistance("1011001", true), 4)},
      {"one space of a lone frame fits no length", stray_space},
      {"five mark lengths", five_marks},
      {"a ramp of lengths", ramp},
      {"one mark and one space length", one_length},
      {"a lead-in alone, copied", copies({9000, 4500, 560, 40000}, 6)},
  };
  for (const auto& c : cases) {
    const int pairs = static_cast<int>(c.durations.size() / 2);
    const std::vector<Decoded> got = decodeAll(c.durations, 38000, pairs, 0);
    EXPECT_TRUE(got.empty()) << c.what << ": " << describe(got[0]);
  }
}

// A stray length in one copy of several is damage: the other copies still read.
TEST(AnalyzerFixtures, CopiesOutvoteACopyWithAStrayLength) {
  std::vector<int32_t> d = copies(pulseDistance("1011001110001011", true), 3);
  d[11] = 1100;
  const std::vector<Decoded> got = decodeAll(d, 38000, static_cast<int>(d.size() / 2), 0);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].protocol, "?PD16");
  EXPECT_NE(got[0].misc.find("{D=0xB38B}"), std::string::npos) << got[0].misc;
}

}  // namespace
}  // namespace burstlex

namespace burstlex {
namespace {

// A frame of four space lengths (two bits a symbol): 250 µs marks, spaces of 450 to 1050 µs, a
// closing mark and a 30 ms lead-out.
std::vector<int32_t> fourPositions(const std::vector<int>& symbols) {
  std::vector<int32_t> d;
  for (int s : symbols) d.insert(d.end(), {250, 450 + 200 * s});
  d.insert(d.end(), {250, 30000});
  return d;
}

// A mark broken by a space too long to merge back (130 µs, half the mark) does not set the
// shortest length of a grid of space lengths: its copy fails and the others read; a lone frame
// so broken reads nothing rather than a grid of sixteen lengths.
TEST(AnalyzerFixtures, ABreakTooLongToMergeIsNoGridLength) {
  const std::vector<int32_t> frame = fourPositions({0, 3, 1, 2, 2, 0, 3, 1, 1, 0, 2, 3});
  std::vector<int32_t> broken = frame;
  broken[8] = 120;  // the fifth mark: 120 µs, a 130 µs break, 40 µs
  broken.insert(broken.begin() + 9, {130, 40});
  std::vector<int32_t> three = frame;
  three.insert(three.end(), broken.begin(), broken.end());
  three.insert(three.end(), frame.begin(), frame.end());
  const std::vector<Decoded> voted = decodeAll(three, 38000, static_cast<int>(three.size() / 2), 0);
  ASSERT_EQ(voted.size(), 1u);
  EXPECT_EQ(voted[0].protocol, "?PP4-24");
  EXPECT_NE(voted[0].misc.find("{D=0x368D4B}"), std::string::npos) << voted[0].misc;
  for (const Decoded& d : decodeAll(broken, 38000, static_cast<int>(broken.size() / 2), 0)) {
    EXPECT_NE(d.protocol[0], '?') << describe(d);
  }
}

// An air conditioner's code of two different frames, each sent twice: two readings in the
// order sent, each spanning its copies.
TEST(AnalyzerFixtures, DifferentFramesGiveReadingsInOrder) {
  std::vector<int32_t> d = copies(pulseDistance("1011001110001011", true), 2);
  const std::vector<int32_t> second = copies(pulseDistance("0100110001110100", true), 2);
  d.insert(d.end(), second.begin(), second.end());
  const std::vector<Decoded> got = decodeAll(d, 38000, static_cast<int>(d.size() / 2), 0);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].protocol, "?PD16");
  EXPECT_EQ(got[1].protocol, "?PD16");
  EXPECT_NE(got[0].misc.find("{D=0xB38B}"), std::string::npos) << got[0].misc;
  EXPECT_NE(got[1].misc.find("{D=0x4C74}"), std::string::npos) << got[1].misc;
  EXPECT_EQ(got[0].decodeText(), "0_36");  // 2 copies of a lead-in, 16 bits and a closing mark
  EXPECT_EQ(got[1].decodeText(), "36_36");
}

// The readings of one code take their lead-in from all of its frames laid out alike: two
// frames whose lead-in marks, 3750 and 4150 µs, fall on either side of a grid boundary where
// each is measured alone, and too far apart for the second to be written in the first one's
// shape, still read with one lead-in.
TEST(AnalyzerFixtures, ReadingsOfOneCodeShareTheirLeadIn) {
  const auto frame = [](const std::string& bits, int32_t lead_mark) {
    std::vector<int32_t> d = pulseDistance(bits, true);
    d[0] = lead_mark;
    return d;
  };
  std::vector<int32_t> d = copies(frame("1011001110001011", 3750), 2);
  const std::vector<int32_t> second = copies(frame("0100110001110100", 4150), 2);
  d.insert(d.end(), second.begin(), second.end());
  BurstlexForgetShapes();
  const std::vector<Decoded> got = decodeAll(d, 38000, static_cast<int>(d.size() / 2), 0);
  ASSERT_EQ(got.size(), 2u);
  const auto lead_in = [](const std::string& misc) { return misc.substr(0, misc.find(",D:")); };
  EXPECT_EQ(lead_in(got[0].misc), lead_in(got[1].misc)) << got[0].misc << " " << got[1].misc;
}

}  // namespace
}  // namespace burstlex
