// The generic reading of codes that no protocol of the table reads: invented protocols of
// every coding read back to exactly their bits, damage is repaired and said, copies vote, and
// codes too short or too irregular get no reading.
#include "burstlex/analyzer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "burstlex/analyzer_frames.h"
#include "burstlex/burstlex.h"
#include "burstlex/decode_loop_for_test.h"
#include "burstlex/encoder_cases_for_test.h"
#include "testing/irp_row.h"

namespace burstlex {
namespace {

using irp_row::Capture;
using irp_row::Layout;

std::string hexOf(const std::vector<uint8_t>& bits) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string out = "0x";
  const size_t lead = (4 - bits.size() % 4) % 4;
  unsigned digit = 0;
  for (size_t i = 0; i < bits.size(); ++i) {
    digit = (digit << 1) | bits[i];
    if ((i + lead) % 4 == 3) {
      out += kDigits[digit];
      digit = 0;
    }
  }
  return out;
}

std::string num(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", v);
  std::string s = text;
  if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0) s.resize(s.size() - 2);
  return s;
}

std::vector<Decoded> readRow(const std::string& irp, const std::vector<uint8_t>& bits,
                             const Capture& capture) {
  signal_encoder::LearnedCode code;
  EXPECT_TRUE(irp_row::renderIrpRow(irp, bits, capture, &code)) << irp;
  return decodeAll(code);
}

// An invented protocol: an IRP row of no table, the bits it sends, the name it must read as.
struct Invented {
  std::string irp;
  std::vector<uint8_t> bits;
  std::string name;
  bool ditto = false;
};

enum class Kind { kPulseDistance, kPulseWidth, kBiphase, kPosition4, kPosition16 };

// Bit counts from 8 to 200, at least eight symbols of `step` bits; counts that protocols of
// the table use are left to the table.
int inventBitCount(CaseRandom* rng, int step) {
  for (;;) {
    const int n = step * static_cast<int>((8 + rng->upTo(192)) / static_cast<uint32_t>(step));
    if (n >= 8 * step && (n < 12 || n > 21) && n != 32 && n != 48 && n != 56) return n;
  }
}

std::vector<uint8_t> inventBits(CaseRandom* rng, int count, int width) {
  for (;;) {
    std::vector<uint8_t> bits;
    for (int i = 0; i < count; ++i) bits.push_back(static_cast<uint8_t>(rng->upTo(1)));
    // A code of a grid of space lengths shows its shortest and longest, and the step between
    // the first two: no reading can tell the grid from fewer.
    for (int b = 0; b < width && width > 1; ++b) {
      bits[static_cast<size_t>(b)] = 0;
      bits[static_cast<size_t>(width + b)] = 1;
      bits[static_cast<size_t>(2 * width + b)] = b + 1 == width ? 1 : 0;
      if (width == 4) bits[static_cast<size_t>(3 * width + b)] = b > 0 ? 1 : 0;
    }
    bool equal = true;
    for (uint8_t b : bits) equal = equal && b == bits[0];
    if (!equal) return bits;  // a bi-phase run of equal bits shows no alignment
  }
}

std::string leadIn(CaseRandom* rng, double above) {
  if (rng->upTo(1) == 0) return "";
  return num(above + rng->uniform(1.5, 10)) + "," + num(-(above + rng->uniform(1.5, 6))) + ",";
}

// A trailer after the data, or none: a space well above the longest data space (`longest`
// units), short of what splits frames (4.5 ms), and a mark.
std::string trailer(CaseRandom* rng, double unit, double longest) {
  const double space = longest * rng->uniform(1.7, 2.5) + 1;
  if (rng->upTo(2) != 0 || space * unit > 4500) return "";
  return num(-space) + "," + num(rng->uniform(1, 3)) + ",";
}

Invented invent(Kind kind, CaseRandom* rng) {
  Invented v;
  char general[48];
  const int carrier = 30 + static_cast<int>(rng->upTo(28));
  const std::string gap = num(-rng->uniform(15, 60)) + "m";
  switch (kind) {
    case Kind::kPulseDistance: {
      const double one = rng->uniform(2, 3.6);
      const double unit = rng->uniform(300, 700);
      std::snprintf(general, sizeof general, "{%dk,%.0f,msb}", carrier, unit);
      v.bits = inventBits(rng, inventBitCount(rng, 1), 1);
      const std::string lead = leadIn(rng, 3);
      v.ditto = !lead.empty() && rng->upTo(2) == 0;
      v.irp = std::string(general) + "<1,-1|1,-" + num(one) + ">(" + lead +
              "D:" + std::to_string(v.bits.size()) + ",1," + trailer(rng, unit, one) + gap;
      v.irp += v.ditto ? ",(" + lead.substr(0, lead.find(',')) + ",-2,1,-90m)*)" : ")+";
      v.name = "?PD";
      break;
    }
    case Kind::kPulseWidth: {
      const double wide = rng->uniform(1.8, 3);
      const double unit = rng->uniform(300, 650);
      std::snprintf(general, sizeof general, "{%dk,%.0f,msb}", carrier, unit);
      const double space = rng->uniform(1, 6);
      const bool same_space = rng->upTo(1) == 0;
      const std::string bitspec =
          same_space ? "<1,-" + num(space) + "|" + num(wide) + ",-" + num(space) + ">"
                     : "<1,-" + num(wide) + "|" + num(wide) + ",-1>";
      v.bits = inventBits(rng, inventBitCount(rng, 1), 1);
      v.irp = std::string(general) + bitspec + "(" + leadIn(rng, 3) +
              "D:" + std::to_string(v.bits.size()) + "," +
              trailer(rng, unit, same_space ? space : wide) + gap + ")+";
      v.name = "?PW";
      break;
    }
    case Kind::kBiphase: {
      const double unit = rng->uniform(300, 900);
      std::snprintf(general, sizeof general, "{%dk,%.0f,msb}", carrier, unit);
      v.bits = inventBits(rng, inventBitCount(rng, 1), 1);
      v.irp = std::string(general) + "<1,-1|-1,1>(" + leadIn(rng, 2) +
              "D:" + std::to_string(v.bits.size()) + "," + trailer(rng, unit, 2) + gap + ")+";
      v.name = "?BP";
      break;
    }
    case Kind::kPosition4: {
      const double unit = rng->uniform(250, 500);
      const double base = rng->uniform(1, 2.5);
      const double step = std::max(rng->uniform(0.8, 1.5), 220 / unit);
      std::snprintf(general, sizeof general, "{%dk,%.0f,msb}", carrier, unit);
      std::string bitspec = "<";
      for (int n = 0; n < 4; ++n) bitspec += "1,-" + num(base + n * step) + (n < 3 ? "|" : ">");
      v.bits = inventBits(rng, inventBitCount(rng, 2), 2);
      v.irp = std::string(general) + bitspec + "(" + leadIn(rng, base + 4 * step) +
              "D:" + std::to_string(v.bits.size()) + ",1," + gap + ")+";
      v.name = "?PP4-";
      break;
    }
    case Kind::kPosition16: {
      const double mark = rng->uniform(150, 300);
      const double base = rng->uniform(600, 900);
      const double step = rng->uniform(120, 200);
      std::snprintf(general, sizeof general, "{%dk,1,msb}", carrier);
      std::string bitspec = "<";
      for (int n = 0; n < 16; ++n) {
        bitspec += num(mark) + ",-" + num(base + n * step) + (n < 15 ? "|" : ">");
      }
      v.bits = inventBits(rng, inventBitCount(rng, 4), 4);
      const std::string lead = rng->upTo(1) == 0 ? "" : num(mark * 8) + "," + num(-4000) + ",";
      v.irp = std::string(general) + bitspec + "(" + lead + "D:" + std::to_string(v.bits.size()) +
              "," + num(mark) + "," + gap + ")+";
      v.name = "?PP16-";
      break;
    }
  }
  v.name += std::to_string(v.bits.size());
  return v;
}

const char* shapeOfKind(Kind kind) {
  switch (kind) {
    case Kind::kPulseDistance:
      return "pulse distance";
    case Kind::kPulseWidth:
      return "pulse width";
    case Kind::kBiphase:
      return "bi-phase";
    case Kind::kPosition4:
      return "four positions";
    case Kind::kPosition16:
      return "sixteen positions";
  }
  return "";
}

struct KindCase {
  Kind kind;
  double jitter;
  double skew_us;
};

// Codes of invented protocols of every coding, with random units, bit counts from 8 to 200,
// lead-ins or none, a ditto or repeats, and the learner's jitter and skew: one reading each,
// with exactly the bits sent.
TEST(Analyzer, InventedProtocolsReadToTheirBits) {
  const KindCase kinds[] = {{Kind::kPulseDistance, 0.08, 100},
                            {Kind::kPulseWidth, 0.08, 100},
                            {Kind::kBiphase, 0.07, 80},
                            {Kind::kPosition4, 0.04, 60},
                            {Kind::kPosition16, 0.01, 15}};
  CaseRandom rng{1111};
  for (const KindCase& k : kinds) {
    for (uint32_t seed = 1; seed <= 60; ++seed) {
      const Invented v = invent(k.kind, &rng);
      Capture capture;
      capture.frames = 1 + static_cast<int>(rng.upTo(6)) + (v.ditto ? 1 : 0);
      capture.layout = static_cast<Layout>(rng.upTo(2));
      capture.jitter = k.jitter;
      capture.skew_us = rng.uniform(-k.skew_us / 2, k.skew_us);
      capture.seed = seed;
      const std::vector<Decoded> got = readRow(v.irp, v.bits, capture);
      ASSERT_EQ(got.size(), 1u) << v.irp << " " << hexOf(v.bits) << " seed " << seed << " frames "
                                << capture.frames << " layout " << static_cast<int>(capture.layout)
                                << " skew " << capture.skew_us
                                << (got.empty() ? "" : ": " + describe(got[0]));
      EXPECT_EQ(got[0].protocol, v.name) << v.irp;
      EXPECT_NE(got[0].misc.find("{D=" + hexOf(v.bits) + "}"), std::string::npos)
          << v.irp << ": " << got[0].misc;
      EXPECT_LE(got[0].misc.size(), 127u);
      EXPECT_EQ(got[0].device, -1);
      EXPECT_EQ(got[0].hex[0], -1);
      if (v.ditto && v.bits.size() <= 128) {  // longer values leave no room for it
        EXPECT_NE(got[0].misc.find(")*)"), std::string::npos) << got[0].misc;
      }
    }
  }
}

// Runs of one bit's length (a level a bit, as LED wristbands and projectors send): random marks
// of one or two bits and spaces of one to four, the first and last a mark (the trailing zeros
// run into the lead-out), marks and spaces each of two lengths or more, sent one to three times
// with the learner's jitter and skew; a code that any other coding reads is not one of these. One
// reading each, of exactly the bits sent; a frame of marks of one length (pulse distance) is never
// read as runs.
TEST(Analyzer, RunsOfOneBitsLengthReadToTheirBits) {
  CaseRandom rng{1212};
  for (uint32_t round = 0; round < 300; ++round) {
    std::vector<int> runs;  // bits of each duration, mark first
    int mark_lengths = 0, space_lengths = 0;
    const int count = 2 * (8 + static_cast<int>(rng.upTo(24))) - 1;
    for (int i = 0; i < count; ++i) {
      runs.push_back(1 + static_cast<int>(rng.upTo(i % 2 == 0 ? 1 : 3)));
      (i % 2 == 0 ? mark_lengths : space_lengths) |= 1 << runs.back();
    }
    if ((mark_lengths & (mark_lengths - 1)) == 0 || (space_lengths & (space_lengths - 1)) == 0) {
      continue;
    }
    std::vector<uint8_t> bits;
    for (size_t i = 0; i < runs.size(); ++i) {
      bits.insert(bits.end(), static_cast<size_t>(runs[i]), i % 2 == 0 ? 1 : 0);
    }
    const double unit = rng.uniform(300, 1000);
    const double skew = rng.uniform(-40, 80);
    const int frames = 1 + static_cast<int>(rng.upTo(2));
    const double lead_out = rng.uniform(20000, 60000);
    std::vector<int32_t> durations;
    for (int f = 0; f < frames; ++f) {
      for (size_t i = 0; i < runs.size(); ++i) {
        const double us = runs[i] * unit * rng.uniform(0.97, 1.03) + (i % 2 == 0 ? skew : -skew);
        durations.push_back(static_cast<int32_t>(us));
      }
      durations.push_back(static_cast<int32_t>(lead_out));
    }
    const int pairs = static_cast<int>(durations.size() / 2);
    const std::vector<Decoded> got = decodeAll(durations, 38000, pairs, 0);
    ASSERT_EQ(got.size(), 1u) << "round " << round;
    EXPECT_EQ(got[0].protocol, "?NRZ" + std::to_string(bits.size())) << "round " << round;
    EXPECT_NE(got[0].misc.find("<-1|1>(D:" + std::to_string(bits.size()) + ","), std::string::npos)
        << got[0].misc;
    EXPECT_NE(got[0].misc.find("{D=" + hexOf(bits) + "}"), std::string::npos) << got[0].misc;
  }
}

// The damage of real captures does not change the reading; the note says what was repaired.
TEST(Analyzer, DamagedCopiesGiveTheSameReading) {
  struct Case {
    const char* what;
    int frames;
    int broken;
    bool cut_start, cut_end, lead_out_lost;
    const char* note;  // in error, or "" for none asked
  } cases[] = {
      {"a mark broken in two", 5, 1, false, false, false, "mark broken in two"},
      {"marks broken in two", 5, 3, false, false, false, "marks broken in two"},
      {"first frame cut at its start", 4, 0, true, false, false, "frame cut"},
      {"last frame cut at its end", 4, 0, false, true, false, ""},
      {"both ends cut", 6, 0, true, true, false, "frame cut"},
      {"lone frame without lead-out", 1, 0, false, false, true, "lead-out lost"},
      {"copies, the last without lead-out", 3, 0, false, false, true, ""},
  };
  const Kind kinds[] = {Kind::kPulseDistance, Kind::kPulseWidth, Kind::kBiphase, Kind::kPosition4};
  CaseRandom rng{2222};
  for (const Case& c : cases) {
    for (Kind kind : kinds) {
      for (uint32_t seed = 1; seed <= 8; ++seed) {
        const Invented v = invent(kind, &rng);
        if (v.ditto) continue;
        Capture capture;
        capture.frames = c.frames;
        capture.jitter = 0.05;
        capture.broken_marks = c.broken;
        capture.cut_start = c.cut_start;
        capture.cut_end = c.cut_end;
        capture.lead_out_lost = c.lead_out_lost;
        capture.seed = seed;
        const std::vector<Decoded> got = readRow(v.irp, v.bits, capture);
        ASSERT_EQ(got.size(), 1u) << c.what << ": " << v.irp << " seed " << seed
                                  << (got.size() > 1 ? ": " + describe(got[1]) : "");
        EXPECT_EQ(got[0].protocol, v.name) << c.what << ": " << v.irp;
        EXPECT_NE(got[0].misc.find("{D=" + hexOf(v.bits) + "}"), std::string::npos)
            << c.what << ": " << v.irp << ": " << got[0].misc;
        EXPECT_NE(got[0].error.find(c.note), std::string::npos)
            << c.what << ": " << v.irp << " " << hexOf(v.bits) << " seed " << seed << ": "
            << got[0].error;
      }
    }
  }
}

// The IRP text with every number replaced by "n" and the value cut off: what stays the same
// when only the measured durations or the data bits differ.
std::string structureOf(const std::string& misc) {
  std::string out;
  for (char c : misc.substr(0, misc.find("{D="))) {
    const bool digit = (c >= '0' && c <= '9') || c == '.';
    if (!digit) {
      out += c;
    } else if (out.empty() || out.back() != 'n') {
      out += 'n';
    }
  }
  return out;
}

// Two buttons of one remote, each learned twice: four readings of one name and one structure,
// the two of a button with one value, the buttons with different values.
TEST(Analyzer, ButtonsDifferOnlyInTheirValue) {
  const Kind kinds[] = {Kind::kPulseDistance, Kind::kPulseWidth, Kind::kBiphase, Kind::kPosition4,
                        Kind::kPosition16};
  CaseRandom rng{4444};
  for (Kind kind : kinds) {
    for (int round = 0; round < 10; ++round) {
      const Invented v = invent(kind, &rng);
      std::vector<uint8_t> other = v.bits;
      for (size_t i = other.size() / 2; i < other.size(); ++i) other[i] ^= 1;
      std::vector<Decoded> got;
      for (uint32_t seed = 1; seed <= 4; ++seed) {
        Capture capture;
        capture.frames = 2 + (v.ditto ? 1 : 0);
        capture.jitter = kind == Kind::kPosition16 ? 0.01 : 0.04;
        capture.skew_us = 40;
        capture.seed = seed;
        const std::vector<Decoded> read = readRow(v.irp, seed <= 2 ? v.bits : other, capture);
        ASSERT_EQ(read.size(), 1u) << v.irp << " seed " << seed;
        got.push_back(read[0]);
      }
      for (const Decoded& d : got) {
        EXPECT_EQ(d.protocol, got[0].protocol) << v.irp;
        EXPECT_EQ(structureOf(d.misc), structureOf(got[0].misc)) << v.irp;
      }
      const std::string value[2] = {"{D=" + hexOf(v.bits) + "}", "{D=" + hexOf(other) + "}"};
      for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_NE(got[i].misc.find(value[i / 2]), std::string::npos)
            << v.irp << ": " << got[i].misc;
      }
    }
  }
}

// The IRP text without D's value: the shape, which captures of one code share.
std::string shapeOf(const Decoded& d) {
  return d.protocol + " " + d.misc.substr(0, d.misc.find("{D="));
}

// The shares of pairs of captures that read with one name and one IRP text but for D's value:
// of one button learned twice, and of two buttons that differ in half their data bits.
struct AlikeShares {
  double button = 0;
  double remote = 0;
};

// How many copies a code is sent as: `least` and up to `more` more (and a ditto after them).
struct Copies {
  const char* what;
  int least;
  int more;
};

// Bits that alternate: in bi-phase, every duration but the first and last is two half-bits
// long, so a short code of them shows no half-bit length to read it by.
bool alternating(const std::vector<uint8_t>& bits) {
  for (size_t i = 1; i < bits.size(); ++i) {
    if (bits[i] == bits[i - 1]) return false;
  }
  return true;
}

// Buttons of 200 invented codes of one coding (random units, ratios, lead-ins, trailers and
// lead-outs, so that every boundary of the grid the numbers lie on is met), each learned twice
// with its own jitter (one learner, so one skew), and a second button. Codes of some copies
// read right every time (but short bi-phase codes of alternating bits); a short one sent once
// may read as nothing, which counts as unlike.
AlikeShares alikeShares(Kind kind, double jitter, const Copies& copies, CaseRandom* rng) {
  constexpr int kCodes = 200;
  int same_button = 0, same_remote = 0;
  for (uint32_t round = 0; round < kCodes; ++round) {
    const Invented v = invent(kind, rng);
    std::vector<uint8_t> other = v.bits;
    for (size_t i = other.size() / 2; i < other.size(); ++i) other[i] ^= 1;
    Capture capture;
    capture.frames = copies.least +
                     static_cast<int>(rng->upTo(static_cast<uint32_t>(copies.more))) +
                     (v.ditto ? 1 : 0);
    capture.jitter = jitter;
    capture.skew_us = rng->uniform(0, 80);
    std::string shapes[3];
    for (uint32_t copy = 0; copy < 3; ++copy) {
      BurstlexForgetShapes();  // each capture a run of its own: the grid alone
      capture.seed = 3 * round + copy + 1;
      const std::vector<uint8_t>& bits = copy < 2 ? v.bits : other;
      const std::vector<Decoded> read = readRow(v.irp, bits, capture);
      const bool right = read.size() == 1 && read[0].protocol == v.name &&
                         read[0].misc.find("{D=" + hexOf(bits) + "}") != std::string::npos;
      if (capture.frames > 1 && !(kind == Kind::kBiphase && alternating(bits))) {
        EXPECT_TRUE(right) << v.irp << " " << hexOf(bits) << " seed " << capture.seed << " frames "
                           << capture.frames << " skew " << capture.skew_us
                           << (read.empty() ? "" : ": " + describe(read[0]));
      }
      shapes[copy] = right ? shapeOf(read[0]) : "unread " + std::to_string(copy);
    }
    same_button += shapes[1] == shapes[0] ? 1 : 0;
    same_remote += shapes[2] == shapes[0] ? 1 : 0;
  }
  return {static_cast<double>(same_button) / kCodes, static_cast<double>(same_remote) / kCodes};
}

// Captures of one shape read alike: codes sent one to seven times, once, and three to seven
// times as real captures hold them. What a frame shows once (lead-in, closing mark, trailer,
// lead-out, a ditto) is averaged over the copies before it is rounded, so codes of several
// copies read alike more often than codes sent once. A measured duration near a boundary of the
// grid the numbers lie on still falls either way; the seeds are fixed, so the shares are too,
// and the bounds lie a few points below them.
TEST(Analyzer, CapturesOfOneShapeReadAlike) {
  const Copies draws[] = {
      {"one to seven copies", 1, 6}, {"sent once", 1, 0}, {"three to seven copies", 3, 4}};
  struct Bound {
    Kind kind;
    double jitter;
    double least_share[3];  // of pairs of captures, of one button and of two, per draw
  } bounds[] = {{Kind::kPulseDistance, 0.03, {0.71, 0.65, 0.77}},
                {Kind::kPulseWidth, 0.03, {0.72, 0.63, 0.79}},
                {Kind::kBiphase, 0.03, {0.81, 0.68, 0.83}},
                {Kind::kPosition4, 0.03, {0.68, 0.57, 0.75}},
                {Kind::kPosition16, 0.01, {0.85, 0.72, 0.88}}};
  for (size_t d = 0; d < 3; ++d) {
    CaseRandom rng{static_cast<uint32_t>(5555 + d)};
    for (const Bound& b : bounds) {
      const AlikeShares got = alikeShares(b.kind, b.jitter, draws[d], &rng);
      std::printf("%s, %s: one button twice alike %.1f%%, two buttons alike %.1f%%\n",
                  shapeOfKind(b.kind), draws[d].what, 100 * got.button, 100 * got.remote);
      EXPECT_GE(got.button, b.least_share[d]) << shapeOfKind(b.kind) << ", " << draws[d].what;
      EXPECT_GE(got.remote, b.least_share[d]) << shapeOfKind(b.kind) << ", " << draws[d].what;
    }
  }
}

// The buttons of one remote in one run: two buttons of each of 100 invented codes of every
// coding, each learned twice with its own jitter, read in one shape, where apart (each capture
// its own run) they often differ on a boundary of the grid (the seeds are fixed, so the shares
// are too). The same run again gives the same
// texts, and a run that begins with another button may settle on another shape of the grid.
TEST(Analyzer, ButtonsOfOneRunReadInOneShape) {
  const Kind kinds[] = {Kind::kPulseDistance, Kind::kPulseWidth, Kind::kBiphase, Kind::kPosition4,
                        Kind::kPosition16};
  CaseRandom rng{7777};
  for (Kind kind : kinds) {
    int alike = 0, alike_apart = 0;
    constexpr int kCodes = 100;
    for (int round = 0; round < kCodes; ++round) {
      const Invented v = invent(kind, &rng);
      std::vector<uint8_t> other = v.bits;
      for (size_t i = other.size() / 2; i < other.size(); ++i) other[i] ^= 1;
      Capture capture;
      capture.frames = 2 + static_cast<int>(rng.upTo(4)) + (v.ditto ? 1 : 0);
      capture.jitter = kind == Kind::kPosition16 ? 0.01 : 0.03;
      capture.skew_us = rng.uniform(0, 80);
      const uint32_t first_seed = 4 * static_cast<uint32_t>(round) + 1;
      // A run of the four captures, the same run again, and each capture on its own.
      std::vector<std::string> runs[3];
      for (int run = 0; run < 3; ++run) {
        BurstlexForgetShapes();
        for (uint32_t copy = 0; copy < 4; ++copy) {
          if (run == 2) BurstlexForgetShapes();
          capture.seed = first_seed + copy;
          const std::vector<Decoded> read = readRow(v.irp, copy < 2 ? v.bits : other, capture);
          ASSERT_EQ(read.size(), 1u) << v.irp << " seed " << capture.seed;
          EXPECT_EQ(read[0].protocol, v.name) << v.irp;
          runs[run].push_back(read[0].protocol + " " + read[0].misc);
        }
      }
      EXPECT_EQ(runs[1], runs[0]) << v.irp;
      const auto shapes_alike = [](const std::vector<std::string>& texts) {
        for (const std::string& t : texts) {
          if (t.substr(0, t.find("{D=")) != texts[0].substr(0, texts[0].find("{D="))) return 0;
        }
        return 1;
      };
      alike += shapes_alike(runs[0]);
      alike_apart += shapes_alike(runs[2]);
    }
    std::printf("%s: four captures of two buttons in one shape, in one run %d%%, apart %d%%\n",
                shapeOfKind(kind), alike, alike_apart);
    // What still differs in a run differs in its frame's layout (a trailer read as a lead-out
    // and a ditto where the data's last bit leaves its space short of the gap), not in a number.
    EXPECT_GE(alike, 92) << shapeOfKind(kind);
    EXPECT_GE(alike, alike_apart + 15) << shapeOfKind(kind);
  }
}

}  // namespace
}  // namespace burstlex

namespace burstlex {
namespace {

// Codes of every protocol of the table, in every shape and with the distortions the table
// takes: the table reads them, and the analyzer never reads one of them instead.
TEST(Analyzer, CodesOfTheTableAreLeftToTheTable) {
  CaseRandom rng{3333};
  uint32_t seed = 1;
  for (const std::string& protocol : signal_encoder::protocolNames()) {
    for (signal_encoder::Shape shape : allShapes()) {
      for (int i = 0; i < 12; ++i) {
        signal_encoder::EncodeOptions options;
        options.shape = shape;
        if (i > 0) options.distortion = randomDistortion(protocol, &rng);
        options.seed = seed++;
        signal_encoder::LearnedCode code;
        if (!signal_encoder::encodeLearnedCode(protocol, randomFields(protocol, &rng), options,
                                               &code)) {
          continue;
        }
        for (const Decoded& d : decodeAll(code)) {
          EXPECT_NE(d.protocol[0], '?') << protocol << " " << shapeName(shape) << " seed "
                                        << options.seed << ": " << describe(d);
        }
      }
    }
  }
}

// The readings of a code, as analyzeCode gives them with or without its shortcuts.
std::string analyzerReadings(const std::vector<int32_t>& durations, int once, int repeat,
                             AnalyzerSteps steps) {
  const BurstStream stream{durations.data(), once, repeat, 38000};
  Reading readings[64];
  const int count = analyzeCode(stream, readings, 64, steps);
  std::string out;
  for (int i = 0; i < count; ++i) {
    const Reading& r = readings[i];
    out += std::string(r.protocol) + " " + r.misc + " [" + r.error + "] " +
           std::to_string(r.start_pair) + "-" + std::to_string(r.end_pair) + "; ";
  }
  return out;
}

// The analyzer's shortcuts (noise told from the stored durations, the merge limit of broken marks
// not selected where it cannot matter, the first tests of repeated lengths) give the readings
// of every step: over invented codes of every coding with the damage of captures, noise of many
// lengths and spreads, with gaps or none, short codes of lengths about the limits, and regular
// codes with short spaces about the merge limit.
TEST(Analyzer, ShortcutsReadAsEveryStep) {
  CaseRandom rng{4444};
  std::vector<std::vector<int32_t>> codes;
  std::vector<int> onces;
  const auto add = [&](std::vector<int32_t> durations, int once) {
    codes.push_back(std::move(durations));
    onces.push_back(once);
  };
  const Kind kinds[] = {Kind::kPulseDistance, Kind::kPulseWidth, Kind::kBiphase, Kind::kPosition4,
                        Kind::kPosition16};
  for (Kind kind : kinds) {
    for (uint32_t seed = 1; seed <= 30; ++seed) {
      const Invented v = invent(kind, &rng);
      Capture capture;
      capture.frames = 1 + static_cast<int>(rng.upTo(5));
      capture.layout = static_cast<Layout>(rng.upTo(2));
      capture.jitter = kind == Kind::kPosition16 ? 0.01 : 0.06;
      capture.broken_marks = static_cast<int>(rng.upTo(3));
      capture.cut_start = rng.upTo(3) == 0;
      capture.cut_end = rng.upTo(3) == 0;
      capture.lead_out_lost = rng.upTo(3) == 0;
      capture.seed = seed;
      signal_encoder::LearnedCode code;
      ASSERT_TRUE(irp_row::renderIrpRow(v.irp, v.bits, capture, &code)) << v.irp;
      add(code.durations, code.once_pairs);
    }
  }
  // Runs of one bit's length, some after a lead-in, a frame sent again after a gap of 5 to 8 ms.
  for (int round = 0; round < 100; ++round) {
    const double unit = rng.uniform(300, 1000), skew = rng.uniform(-60, 100);
    const int count = 2 * (4 + static_cast<int>(rng.upTo(30))) - 1;
    std::vector<int> runs;
    for (int i = 0; i < count; ++i) runs.push_back(1 + static_cast<int>(rng.upTo(i % 2 ? 3 : 1)));
    const bool lead_in = rng.upTo(1) == 0;
    std::vector<int32_t> d;
    for (int copy = 0; copy < 1 + static_cast<int>(rng.upTo(2)); ++copy) {
      if (lead_in)
        d.insert(d.end(), {static_cast<int32_t>(8 * unit), static_cast<int32_t>(4 * unit)});
      for (size_t i = 0; i < runs.size(); ++i) {
        const double us = runs[i] * unit * rng.uniform(0.94, 1.06) + (i % 2 ? -skew : skew);
        d.push_back(static_cast<int32_t>(us));
      }
      d.push_back(static_cast<int32_t>(rng.uniform(5000, 8000)));
    }
    add(d, static_cast<int>(rng.upTo(static_cast<uint32_t>(d.size() / 2))));
  }
  for (int pairs = 4; pairs <= 2046; pairs += pairs < 40 ? 3 : 97) {
    const double spread = rng.uniform(300, 30000);
    const bool gaps = rng.upTo(1) == 0;
    std::vector<int32_t> d;
    for (int i = 0; i < 2 * pairs; ++i) {
      const bool gap = gaps && i % 2 == 1 && rng.upTo(20) == 0;
      d.push_back(static_cast<int32_t>(gap ? rng.uniform(20000, 90000) : rng.uniform(20, spread)));
    }
    add(d, static_cast<int>(rng.upTo(static_cast<uint32_t>(pairs))));
  }
  const int32_t edges[] = {-5,  0,   50,  180,  199,  200,  399,  400,   401,   800,  810,
                           899, 900, 999, 1000, 1001, 4999, 5000, 12000, 20000, 60000};
  for (int round = 0; round < 300; ++round) {
    const int pairs = 1 + static_cast<int>(rng.upTo(14));
    std::vector<int32_t> d;
    for (int i = 0; i < 2 * pairs; ++i) d.push_back(edges[rng.upTo(std::size(edges) - 1)]);
    add(d, static_cast<int>(rng.upTo(static_cast<uint32_t>(pairs))));
  }
  for (int round = 0; round < 200; ++round) {
    const int pairs = 8 + static_cast<int>(rng.upTo(300));
    const double mark = rng.uniform(350, 950), zero = rng.uniform(150, 550);
    const double one = zero * rng.uniform(2, 4), breaks = rng.uniform(0, 0.3);
    std::vector<int32_t> d;
    for (int i = 0; i < pairs; ++i) {
      d.push_back(static_cast<int32_t>(mark * rng.uniform(0.9, 1.1)));
      double space = (rng.upTo(1) == 0 ? zero : one) * rng.uniform(0.9, 1.1);
      if (rng.uniform(0, 1) < breaks) space = rng.uniform(20, 420);
      if (i % 40 == 39) space = rng.uniform(3000, 30000);
      d.push_back(static_cast<int32_t>(space));
    }
    add(d, static_cast<int>(rng.upTo(static_cast<uint32_t>(pairs))));
  }
  // Marks broken into a long piece, a short space and a piece too short for any data mark: the
  // pieces are no marks of their own, however many there are.
  std::vector<int32_t> pieces;
  for (int i = 0; i < 40; ++i) {
    if (i % 2 == 0) pieces.insert(pieces.end(), {400, 400});
    if (i % 2 == 1 && i % 6 != 1) pieces.insert(pieces.end(), {1200, 400});
    if (i % 6 == 1) pieces.insert(pieces.end(), {1040, 100, 60, 400});
  }
  pieces.back() = 30000;
  add(pieces, static_cast<int>(pieces.size() / 2));
  // A merge limit between kMaxBreakUs and the shortest space inside the part (320 µs).
  std::vector<int32_t> between;
  for (int i = 0; i < 48; ++i) {
    if (i % 8 == 3) {
      between.insert(between.end(), {300, 320, 80, i % 2 == 0 ? 1000 : 2000});
    } else {
      between.insert(between.end(), {700, i % 2 == 0 ? 1000 : 2000});
    }
  }
  between.back() = 30000;
  add(between, static_cast<int>(between.size() / 2));
  // Marks broken by spaces that the short spaces of the gap limit leave out: counted, more than
  // half of the spaces would be short, and the 7 ms spaces would end frames (which, as frames of
  // two first pairs, are no frames sent back to back either).
  std::vector<int32_t> merged;
  for (int f = 0; f < 4; ++f) {
    for (int b = 0; b < 17; ++b) {
      if (b == 3 || b == 11) {
        merged.insert(merged.end(), {200, 100, 300});
      } else {
        merged.push_back(500);
      }
      const bool zero = b % 2 == 0 && b < 14 && (b > 0 || f % 2 == 0);
      merged.push_back(b == 16 ? 7000 : zero ? 600 : 2000);
    }
  }
  merged.back() = 30000;
  add(merged, static_cast<int>(merged.size() / 2));
  // More frames than the pairs that may end one are noted for: the rest found among every pair.
  std::vector<int32_t> many;
  for (int f = 0; f < kMostCuts + 6; ++f) {
    many.insert(many.end(), {2400, 600});
    for (int b = 0; b < 8; ++b) {
      many.insert(many.end(), {600, (f >> (b % 4)) % 2 == 0 ? 600 : 1200});
    }
    many.insert(many.end(), {600, 20000});
  }
  add(many, static_cast<int>(many.size() / 2));
  int read = 0;
  for (size_t i = 0; i < codes.size(); ++i) {
    const int pairs = static_cast<int>(codes[i].size() / 2);
    const std::string every =
        analyzerReadings(codes[i], onces[i], pairs - onces[i], AnalyzerSteps::kEveryStep);
    ASSERT_EQ(analyzerReadings(codes[i], onces[i], pairs - onces[i], AnalyzerSteps::kShortcuts),
              every)
        << "code " << i << " of " << pairs << " pairs, " << onces[i] << " once";
    read += every.empty() ? 0 : 1;
  }
  // Both ends of the shortcuts are tried: codes read and codes rejected.
  EXPECT_GT(read, 100);
  EXPECT_LT(read, static_cast<int>(codes.size()) - 100);
}

// The gap limit is five times the median space, and at least the shortest gap: where the median
// lies near a fifth of that, with just half, more than half and fewer than half of the spaces at
// or below it, and with the space that ends a part left out.
TEST(AnalyzerFrames, GapLimitIsFiveMediansAndAtLeastTheShortestGap) {
  struct Case {
    std::vector<double> spaces;  // of pairs whose marks are all 500 µs: no lead-in among them
    int part_end;                // the pair whose space ends a part, or -1
  };
  const Case cases[] = {
      {{600, 600, 1700, 1700}, -1},         // median 1700
      {{600, 600, 600, 1700, 1700}, -1},    // 600
      {{1000, 1000, 1001, 1001}, -1},       // 1001: a limit just above the shortest gap
      {{1000, 1000, 1000, 1001}, -1},       // 1000
      {{600, 1700, 1700, 60000}, 3},        // the long space left out: 1700
      {{600, 600, 1700, 1700, 90000}, 4},   // 1700
      {{400, 2000, 2000, 2000, 2000}, -1},  // 2000
  };
  for (const Case& c : cases) {
    std::vector<Pair> pairs;
    std::vector<double> kept;
    for (size_t i = 0; i < c.spaces.size(); ++i) {
      Pair p;
      p.mark = 500;
      p.space = c.spaces[i];
      p.pair = static_cast<int>(i);
      p.part_end = static_cast<int>(i) == c.part_end;
      pairs.push_back(p);
      if (!p.part_end) kept.push_back(p.space);
    }
    std::sort(kept.begin(), kept.end());
    const double expected = std::max(kMinGapUs, kGapPerMedian * kept[kept.size() / 2]);
    EXPECT_EQ(gapLimit(pairs), expected) << c.spaces.size() << " " << c.spaces[1];
  }
}

}  // namespace
}  // namespace burstlex
