// The start index: the windows it derives from templates, and that it leaves out a protocol
// only where none of its first frames can be read.
#include "burstlex/start_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "burstlex/encoder_cases_for_test.h"
#include "burstlex/frame_match.h"
#include "burstlex/timing.h"
#include "testing/signal_encoder.h"

namespace burstlex {
namespace {

// The template of a frame in a coding of `unit` µs; false where either text does not parse.
bool parseTemplate(const char* coding_text, const char* frame_text, double unit,
                   FrameTemplate* frame) {
  Coding coding;
  return parseCoding(coding_text, unit, &coding) &&
         parseFrame(frame_text, coding, unit, false, frame);
}

TEST(StartIndex, FirstSpaceWindowsOfTemplates) {
  struct Case {
    const char* what;
    const char* coding;
    const char* frame;
    double unit;
    bool bounded;
    double shortest_us, longest_us;  // nominal
    int lengths;                     // the nominal lengths, each with its own window
  } cases[] = {
      {"lead-in", "1,-1|1,-3", "16,-8,D:8,S:8,F:8,~F:8,1,^108m", 564, true, 4512, 4512, 1},
      {"bi-phase half-bits merge", "1,-1|-1,1", "1,~F:1:6,T:1,D:5,F:6,^114m", 889, true, 889, 1778,
       2},
      {"data units, no lead-in", "1,-3|1,-7", "D:5,F:8,0:2,1,-165", 264, true, 792, 1848, 2},
      {"leading space merges", "-1,1|1,-1", "6,-2,1:1,0:3,D:8,F:8,^107m", 444, true, 888, 1332, 2},
      {"space is the lead-out", "1,-1|1,-3", "16,-8m", 564, false, 0, 0, 0},
      {"space runs into the lead-out", "1,-1|-1,1", "1,T:1,-20m", 889, false, 0, 0, 0},
      {"fields share a symbol", "1,-1|1,-2|1,-4|1,-8", "T:1,X:7,1,^100m", 100, true, 100, 800, 4},
      {"width given by a field", "1,-10|1,-1,1,-8", "S:1,<1:2|2:2>(F:D),-90m[D:5..8]", 520, true,
       520, 5200, 2},
      {"fine coding: a space judged with its mark", "1,-10|1,-11", "D:4,1,-80", 100, false, 0, 0,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FrameTemplate frame;
    ASSERT_TRUE(parseTemplate(c.coding, c.frame, c.unit, &frame));
    double lo = 0, hi = 0;
    ASSERT_EQ(firstSpaceWindow(frame, &lo, &hi), c.bounded);
    if (!c.bounded) continue;
    EXPECT_DOUBLE_EQ(lo, shortestFit(c.shortest_us, false));
    EXPECT_DOUBLE_EQ(hi, longestFit(c.longest_us, false));
    std::vector<double> lengths;
    ASSERT_TRUE(firstSpaceLengths(frame, &lengths));
    EXPECT_EQ(static_cast<int>(lengths.size()), c.lengths);
  }
}

TEST(StartIndex, FramePrefixesOfTemplates) {
  constexpr double kOpen = std::numeric_limits<double>::infinity();
  struct Case {
    const char* what;
    const char* coding;
    const char* frame;
    double unit;
    int marks, spaces;
    double first_mark_us, first_space_us, last_mark_us, last_space_us;  // nominal, or kOpen
    int lead_out;
  } cases[] = {
      {"lead-in and data", "1,-1|1,-3", "16,-8,D:8,S:8,F:8,~F:8,1,^108m", 564, 34, 33, 9024, 4512,
       564, 1692, 67},
      {"lead-in and data, as far as held", "1,-1|1,-3", "16,-8,D:32,S:32,1,^108m", 564,
       FramePrefix::kDurations, FramePrefix::kDurations, 9024, 4512, 564, 1692, 131},
      {"a symbol's space merges with the spaces after it", "1,-1|1,-3", "D:2,-2,1,-9m", 100, 3, 2,
       100, 300, 100, 500, 5},
      {"bi-phase symbols are not followed where no run is open before them", "1,-1|-1,1",
       "1:1,~F:1:6,T:1,D:5,F:6,^114m", 889, 0, 0, 0, 0, 0, 0, -1},
      {"bi-phase after a lead-in: the runs of one or two half-bits, as many as are sure",
       "1,-1|-1,1", "2,-1,D:3,F:5,^50m", 500, 5, 4, 1000, 1000, 1000, 1000, -1},
      {"level symbols of two bits, across fields", "-4,2|-3,1,-1,1|-2,1,-2,1|-1,1,-3,1",
       "806u,-2960u,1346u,T:1,F:8,D:7,-100", 578, 5, 5, 806, 2960, 1156, 2312, -1},
      {"pulse width: spaces judged with their marks", "1,-1|2,-1", "4,-1,F:7,D:5,^45m", 600, 13, 12,
       2400, 600, 1200, kOpen, 25},
      {"fine coding: every space judged with its mark", "1,-10|1,-11", "D:4,1,-80", 100, 5, 4, 100,
       kOpen, 100, kOpen, 9},
      {"a field of variable width ends it", "1,-3|1,-7", "1,-3,F:D,1,-20m[D:2..4]", 264, 3, 2, 264,
       792, 264, 1848, -1},
      {"symbols shared between fields end it", "1,-1|1,-2|1,-4|1,-8", "T:1,X:7,1,^100m", 100, 0, 0,
       0, 0, 0, 0, -1},
  };
  const auto fit = [](double nominal, bool mark) {
    return nominal == kOpen ? kOpen : longestFit(nominal, mark);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FrameTemplate frame;
    ASSERT_TRUE(parseTemplate(c.coding, c.frame, c.unit, &frame));
    const FramePrefix prefix = framePrefix(frame);
    ASSERT_EQ(prefix.marks, c.marks);
    ASSERT_EQ(prefix.spaces, c.spaces);
    EXPECT_EQ(prefix.lead_out, c.lead_out);
    if (c.marks > 0) {
      EXPECT_DOUBLE_EQ(prefix.longest_mark_us[0], fit(c.first_mark_us, true));
      EXPECT_DOUBLE_EQ(prefix.longest_mark_us[c.marks - 1], fit(c.last_mark_us, true));
    }
    if (c.spaces > 0) {
      EXPECT_DOUBLE_EQ(prefix.longest_space_us[0], fit(c.first_space_us, false));
      EXPECT_DOUBLE_EQ(prefix.longest_space_us[c.spaces - 1], fit(c.last_space_us, false));
    }
  }
}

// Read with marks of their nominal lengths, a space of the prefix lies in a window of one of its
// nominal lengths: not between a symbol's two spaces, not far below the shortest; a space that
// merges a symbol's with the frame's own is judged by its longest only, and a space judged with
// its mark not at all.
TEST(StartIndex, NominalSpaceWindowsOfPrefixes) {
  struct Case {
    const char* what;
    const char* coding;
    const char* frame;
    double unit;
    int space;  // its place in the prefix
    double us;
    bool fits;
  } cases[] = {
      {"a lead-in's space", "1,-1|1,-3", "16,-8,D:8,S:8,1,^108m", 564, 0, 4512, true},
      {"a lead-in's space, far too short", "1,-1|1,-3", "16,-8,D:8,S:8,1,^108m", 564, 0, 2500,
       false},
      {"a zero's space", "1,-1|1,-3", "16,-8,D:8,S:8,1,^108m", 564, 1, 564, true},
      {"a one's space", "1,-1|1,-3", "16,-8,D:8,S:8,1,^108m", 564, 5, 1692, true},
      {"between a zero's and a one's space", "1,-1|1,-3", "16,-8,D:8,S:8,1,^108m", 564, 5, 1100,
       false},
      {"below a zero's space", "1,-1|1,-3", "16,-8,D:8,S:8,1,^108m", 564, 3, 200, false},
      {"a symbol's space merged with the frame's, short", "1,-1|1,-3", "D:2,-2,1,-9m", 100, 1, 150,
       true},
      {"a symbol's space merged with the frame's, past its longest", "1,-1|1,-3", "D:2,-2,1,-9m",
       100, 1, 1000, false},
      {"pulse width, read nominally", "1,-1|2,-1", "4,-1,F:7,D:5,^45m", 600, 2, 100, false},
      {"fine coding: judged with its mark", "1,-10|1,-11", "D:4,1,-80", 100, 1, 10, true},
      // The constant 2, its low bit sent first (0, then 1): each symbol its own value's space only.
      {"a constant's zero", "1,-1|1,-3", "D:2,2:2,1,-20m", 564, 2, 564, true},
      {"a constant's zero, a one's space", "1,-1|1,-3", "D:2,2:2,1,-20m", 564, 2, 1692, false},
      {"a constant's one", "1,-1|1,-3", "D:2,2:2,1,-20m", 564, 3, 1692, true},
      {"a constant's one, a zero's space", "1,-1|1,-3", "D:2,2:2,1,-20m", 564, 3, 564, false},
      {"a field's symbol, either space", "1,-1|1,-3", "D:2,2:2,1,-20m", 564, 1, 1692, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FrameTemplate frame;
    ASSERT_TRUE(parseTemplate(c.coding, c.frame, c.unit, &frame));
    const FramePrefix prefix = framePrefix(frame);
    ASSERT_LT(c.space, prefix.spaces);
    EXPECT_EQ(nominalSpaceFits(prefix, c.space, c.us), c.fits);
  }
}

// Read with marks of their nominal lengths, no mark is shorter than the shortest it can be laid
// as, less the jitter and skew: a code of short marks fails a prefix of long ones early.
TEST(StartIndex, ShortestMarksOfPrefixes) {
  struct Case {
    const char* what;
    const char* coding;
    const char* frame;
    double unit;
    int mark;  // its place in the prefix
    double us;
    bool fits;
  } cases[] = {
      {"a lead-in's mark", "1,-1|1,-3", "16,-8,D:8,S:8,1,^108m", 564, 0, 9024, true},
      {"a lead-in's mark, far too short", "1,-1|1,-3", "16,-8,D:8,S:8,1,^108m", 564, 0, 4000,
       false},
      {"a symbol's mark", "1,-1|1,-3", "16,-8,D:8,S:8,1,^108m", 564, 3, 400, true},
      {"a symbol's mark, far too short", "1,-1|1,-3", "16,-8,D:8,S:8,1,^108m", 564, 3, 200, false},
      {"bi-phase: a run of one half-bit", "1,-1|-1,1", "1,~F:1:6,T:1,D:5,F:6,^114m", 889, 2, 700,
       true},
      {"bi-phase: shorter than a half-bit", "1,-1|-1,1", "1,~F:1:6,T:1,D:5,F:6,^114m", 889, 2, 368,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FrameTemplate frame;
    ASSERT_TRUE(parseTemplate(c.coding, c.frame, c.unit, &frame));
    const FramePrefix prefix = framePrefix(frame);
    ASSERT_LT(c.mark, prefix.marks);
    EXPECT_EQ(c.us >= prefix.shortest_mark_us[c.mark], c.fits);
  }
}

// Read by its period, a symbol's space makes with its mark at least the shortest symbol period,
// less the jitter; a pulse-width symbol is read so by bit periods too. Spaces of the frame's own
// and merged ones are not bounded so.
TEST(StartIndex, SymbolPeriodsOfPrefixes) {
  struct Case {
    const char* what;
    const char* coding;
    const char* frame;
    double unit;
    int space;
    double shortest_period_us;  // nominal, 0: not bounded
    bool pulse_width;
  } cases[] = {
      {"a lead-in's space", "1,-1|2,-1", "4,-1,F:7,D:5,^45m", 600, 0, 0, false},
      {"a pulse-width symbol's space", "1,-1|2,-1", "4,-1,F:7,D:5,^45m", 600, 1, 1200, true},
      {"a pulse-distance symbol's space", "1,-1|1,-3", "16,-8,D:8,S:8,1,^108m", 564, 1, 1128,
       false},
      {"a symbol's space merged with the frame's", "1,-1|1,-3", "D:2,-2,1,-9m", 100, 1, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FrameTemplate frame;
    ASSERT_TRUE(parseTemplate(c.coding, c.frame, c.unit, &frame));
    const FramePrefix prefix = framePrefix(frame);
    ASSERT_LT(c.space, prefix.spaces);
    // The jitter, the slack and a microsecond for the mark's excess kept as a float.
    const double expected =
        c.shortest_period_us > 0 ? c.shortest_period_us * (1 - kJitter) - kSlackUs - 1 : 0;
    EXPECT_DOUBLE_EQ(prefix.shortest_symbol_period_us[c.space], expected);
    EXPECT_EQ(prefix.pulse_width_symbol[c.space], c.pulse_width);
  }
}

// Codes of every protocol in every shape, distorted, and noise.
std::vector<signal_encoder::LearnedCode> manyCodes() {
  std::vector<signal_encoder::LearnedCode> codes;
  uint32_t seed = 1;
  for (const std::string& protocol : signal_encoder::protocolNames()) {
    for (int shape = 0; shape < 8; ++shape) {
      signal_encoder::EncodeOptions options;
      options.shape = static_cast<signal_encoder::Shape>(shape);
      options.distortion.jitter = std::min(0.12, jitterLimit(protocol));
      options.distortion.skew_us = 120;
      options.distortion.lead_out = static_cast<signal_encoder::LeadOut>(shape % 4);
      options.seed = ++seed;
      signal_encoder::LearnedCode code;
      // The device within the protocol's range whatever the seed (Zenith's is 5 to 8).
      signal_encoder::FieldLimits limits;
      signal_encoder::fieldLimits(protocol, &limits);
      uint32_t device = seed % 16;
      if (device < limits.device_min || device > limits.device) {
        device = limits.device_min + device % (limits.device - limits.device_min + 1);
      }
      // StreamZap reads only functions from 64: below, its bursts are RC5-7F's.
      const uint32_t function = protocol == "StreamZap" ? 64 + seed % 64 : seed % 64;
      const signal_encoder::IrFields fields{device, 3, function, seed % 2, 1};
      if (signal_encoder::encodeLearnedCode(protocol, fields, options, &code)) {
        codes.push_back(code);
      }
      // The same with every mark of one length, as a learner that keeps only edges stores it.
      options.distortion.every_mark_us = 150;
      if (shape < 2 && signal_encoder::encodeLearnedCode(protocol, fields, options, &code)) {
        codes.push_back(code);
      }
    }
  }
  uint32_t x = 7;
  for (int pairs : {4, 40, 400}) {
    std::vector<double> once, repeat;
    for (int i = 0; i < 2 * pairs; ++i) {
      x = x * 1664525u + 1013904223u;
      const double us = 100.0 + (x >> 8) % 12000;
      (i < pairs ? once : repeat).push_back(i % 2 == 0 ? us : -us);
    }
    codes.push_back(signal_encoder::learnedCodeFromDurations(once, repeat, 38000));
  }
  return codes;
}

bool mayStartAt(const BurstStream& s, const Protocol& p, int pair) {
  return pair == 0 || pair == s.once_pairs || durationAt(s, 2 * pair - 1) >= p.min_gap_us;
}

// The templates a signal of the protocol may begin with: its frame, its repeat frame where that
// may open a signal (or is the frame without its lead-in), a half of a frame, its wrapper.
std::vector<const FrameTemplate*> firstFrames(const Protocol& p) {
  std::vector<const FrameTemplate*> out{&p.frame};
  if (p.has_repeat && (hasFlag(*p.row, kRepeatMayStart) || p.repeat_lacks_lead_in)) {
    out.push_back(&p.repeat);
  }
  if (p.has_halves) {
    out.push_back(&p.half[0]);
    out.push_back(&p.half[1]);
  }
  if (p.has_wrapper) out.push_back(&p.wrapper);
  return out;
}

// A protocol left out at a pair, by the windows of its first durations or by its frames'
// prefixes: no first frame of it reads there, with marks of their nominal lengths or by the
// bit periods (nor, where the prefix or the index of first periods leaves it out so, with marks
// of any length), checks aside. And every protocol of the table is kept somewhere its first
// frame reads.
TEST(StartIndex, LeavesOutOnlyProtocolsThatCannotStartThere) {
  const std::vector<Protocol>& list = protocols();
  const StartIndex& index = startIndex();
  ASSERT_TRUE(index.usable);
  int left_out = 0, prefixes_left_out = 0, any_marks_read = 0;
  std::vector<bool> read(list.size(), false);
  for (const signal_encoder::LearnedCode& code : manyCodes()) {
    const BurstStream s{code.durations.data(), code.once_pairs, code.repeat_pairs,
                        code.frequency_hz};
    for (int pair = 0; pair < codePairs(s); ++pair) {
      const ProtocolSet candidates = startCandidates(index, s, pair, index.all);
      const ProtocolSet any_marks_candidates = anyMarksCandidates(index, s, pair, index.all);
      for (size_t i = 0; i < list.size(); ++i) {
        const Protocol& p = list[i];
        if (!mayStartAt(s, p, pair)) continue;
        const bool kept = candidates.has(static_cast<int>(i));
        const int at = static_cast<int>(i);
        const bool prefix_kept = kept && prefixFits(index, at, s, pair, PrefixReading::kNominal);
        const bool periods_kept =
            kept && prefixFits(index, at, s, pair, PrefixReading::kNominalOrPeriods);
        left_out += kept ? 0 : 1;
        prefixes_left_out += kept && !periods_kept ? 1 : 0;
        for (const FrameTemplate* frame : firstFrames(p)) {
          const Fields none;
          FrameMatch m;
          const bool reads = matchFrame(s, *frame, nullptr, 2 * pair, none, &m);
          EXPECT_FALSE(reads && !kept) << p.row->name << " left out at pair " << pair;
          EXPECT_FALSE(reads && !prefix_kept) << p.row->name << " prefix fails at pair " << pair;
          const bool by_periods =
              p.reads_by_period && frame == &p.frame &&
              matchFrame(s, *frame, nullptr, 2 * pair, none, &m, MarkReading::kPulseWidthPeriods);
          EXPECT_FALSE(by_periods && !periods_kept)
              << p.row->name << " read by periods, prefix fails at pair " << pair;
          const bool any_marks = p.reads_any_marks && matchFrame(s, *frame, nullptr, 2 * pair, none,
                                                                 &m, MarkReading::kAnyMarks);
          EXPECT_FALSE(any_marks && !prefixFits(index, at, s, pair, PrefixReading::kAnyMarks))
              << p.row->name << " read with marks of any length, prefix fails at pair " << pair;
          EXPECT_FALSE(any_marks && frame != &p.wrapper && !any_marks_candidates.has(at))
              << p.row->name << " read with marks of any length, left out at pair " << pair;
          any_marks_read += any_marks ? 1 : 0;
          read[i] = read[i] || reads;
        }
      }
    }
  }
  EXPECT_GT(left_out, 0);
  EXPECT_GT(prefixes_left_out, 0);
  EXPECT_GT(any_marks_read, 0);
  for (size_t i = 0; i < list.size(); ++i) EXPECT_TRUE(read[i]) << list[i].row->name;
}

// A cell holds exactly the protocols whose windows hold its durations: a first mark within the
// window of one of the protocol's first frames, a gap at least the protocol's least one; looked
// up at each window's ends, inside the index's buckets and beyond them.
TEST(StartIndex, CellsHoldTheProtocolsWhoseWindowsHoldTheDuration) {
  const std::vector<Protocol>& list = protocols();
  const StartIndex& index = startIndex();
  ASSERT_TRUE(index.usable);
  for (size_t i = 0; i < list.size(); ++i) {
    const Protocol& p = list[i];
    const int at = static_cast<int>(i);
    std::vector<std::pair<double, double>> windows;  // whole µs, both ends held
    for (const FrameTemplate* frame : firstFrames(p)) {
      double lo = 0, hi = 0;
      firstMarkWindow(*frame, &lo, &hi);
      windows.emplace_back(std::ceil(lo), std::floor(hi));
    }
    for (const auto& [lo, hi] : windows) {
      for (double us : {lo - 1, lo, hi, hi + 1}) {
        const bool held = std::any_of(windows.begin(), windows.end(), [us](const auto& w) {
          return us >= w.first && us <= w.second;
        });
        EXPECT_EQ(cellOf(index.first_mark, us).has(at), held) << p.row->name << " mark " << us;
      }
    }
    const double least = std::ceil(p.min_gap_us);
    for (double us : {least - 1, least, least + 200000}) {
      EXPECT_EQ(cellOf(index.gap_before, us).has(at), us >= least) << p.row->name << " gap " << us;
    }
  }
}

// The loop that passes over the pairs no signal may begin at stops where startCandidates, asked
// pair by pair, first leaves a protocol: among all protocols or some, after gaps of any length
// or of a least one, over durations laid out or read from the code, and durations beyond the
// index's buckets.
TEST(StartIndex, FirstCandidatePairIsTheFirstWithCandidates) {
  const StartIndex& index = startIndex();
  std::vector<signal_encoder::LearnedCode> codes = manyCodes();
  codes.push_back(signal_encoder::learnedCodeFromDurations({9000, -4500, 560, -200000, 560, -1690},
                                                           {300000, -150000, 560, -560}, 38000));
  ProtocolSet some;  // every third protocol
  for (int i = 0; i < static_cast<int>(protocols().size()); i += 3) some.add(i);
  for (const signal_encoder::LearnedCode& code : codes) {
    const BurstStream stored{code.durations.data(), code.once_pairs, code.repeat_pairs,
                             code.frequency_hz};
    std::vector<double> us;
    const BurstStream laid = withDurations(stored, &us);
    const int pairs = codePairs(stored);
    for (const BurstStream* s : {&laid, &stored}) {
      for (const ProtocolSet* allowed : {&index.all, static_cast<const ProtocolSet*>(&some)}) {
        for (double gap_us : {0.0, 3000.0}) {
          int expected = pairs;
          for (int pair = pairs - 1; pair >= 0; --pair) {
            const bool after_gap =
                pair == 0 || pair == s->once_pairs || durationAt(*s, 2 * pair - 1) >= gap_us;
            if (after_gap && !isEmpty(startCandidates(index, *s, pair, *allowed), index.words)) {
              expected = pair;
            }
            ProtocolSet found;
            EXPECT_EQ(firstCandidatePair(index, *s, pair, pairs, *allowed, gap_us, &found),
                      expected)
                << "pair " << pair << " of " << pairs << ", gap " << gap_us;
            if (expected < pairs) {
              const ProtocolSet there = startCandidates(index, *s, expected, *allowed);
              EXPECT_TRUE(std::equal(there.words, there.words + index.words, found.words))
                  << "candidates at pair " << expected;
            }
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace burstlex
