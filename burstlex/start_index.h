// A cheap first test per protocol and position: an index of the protocol table by what the
// first bursts of a frame can be, so that the scan tries at a pair only the protocols whose
// frame can begin there. It is derived from each row's compiled templates and the tolerance
// model (timing.h), so new rows and other tolerances carry over by themselves.
#ifndef BURSTLEX_START_INDEX_H_
#define BURSTLEX_START_INDEX_H_

#include <algorithm>
#include <cstdint>
#include <vector>

#include "burstlex/burst_stream.h"
#include "burstlex/frame_template.h"
#include "burstlex/protocol_compile.h"
#include "burstlex/timing.h"

namespace burstlex {

// A set of protocols by their place in protocols().
struct ProtocolSet {
  static constexpr int kCapacity = 256;
  uint64_t words[kCapacity / 64] = {};
  void add(int i) { words[i / 64] |= uint64_t{1} << (i % 64); }
  bool has(int i) const { return (words[i / 64] >> (i % 64)) & 1u; }
};

ProtocolSet intersection(const ProtocolSet& a, const ProtocolSet& b);

// Whether the set's first `words` words hold no protocol.
inline bool isEmpty(const ProtocolSet& set, int words) {
  uint64_t any = 0;
  for (int w = 0; w < words; ++w) any |= set.words[w];
  return any == 0;
}

// The protocols whose windows hold an observed duration: windows over whole µs (observed
// durations are whole µs). A value v falls in cell upper_bound(edges, v): below kBuckets
// buckets of 2^kBucketShift µs, found from its bucket's first cell and the few edges after it,
// above by binary search.
struct DurationIndex {
  static constexpr int kBucketShift = 5;
  static constexpr int64_t kBuckets = 4096;        // up to 131 ms
  std::vector<int64_t> edges;                      // ascending
  std::vector<ProtocolSet> cells;                  // edges.size() + 1 cells
  std::vector<uint16_t> bucket_cell;               // the cell of each bucket's lowest value, with
  static constexpr uint16_t kEdgeInside = 0x8000;  // this set where an edge lies inside it
};

// The first durations a frame that can open a signal shows, each at most its bound (the
// tolerance included; infinite where the reading judges it otherwise, a fine coding's space by
// its period), however the frame is read with marks of their nominal lengths or by its bit
// periods: a first test of a pair beyond its first mark and space, cheap where the
// frame's own reading would lay many symbols before a duration too long failed it (a coding of
// short marks against a code of long ones, a frame of 32 bits against one of 16 and its gap).
struct FramePrefix {
  static constexpr int kDurations = 40;  // of each kind
  // Past this many, only the spaces' longest are tested: a frame that reads so far and then meets
  // a gap is one of fewer bits (the tests before are what most frames that do not fit fail).
  static constexpr int kFullyTested = 24;
  int marks = 0;
  int spaces = 0;
  double longest_mark_us[kDurations] = {};
  // Read with marks of their nominal lengths: each mark at least this (0: not bounded so).
  double shortest_mark_us[kDurations] = {};
  double longest_space_us[kDurations] = {};  // the spaces after the first mark on
  // Read with marks of any length: each space with the mark before it, at most (the periods of
  // spaces judged so anyway included); where periods_hold (no wrapper frame comes first).
  double longest_period_us[kDurations] = {};
  bool periods_hold = false;
  // A space of one symbol, read by its period (with marks of any length, or a pulse-width symbol
  // read by bit periods): the period it makes with its mark is at least this (0: not bounded so).
  double shortest_symbol_period_us[kDurations] = {};
  bool pulse_width_symbol[kDurations] = {};  // read so by bit periods too
  // Read with marks of their nominal lengths (not by bit periods): each space within the windows
  // of the nominal lengths it can have, [shortest, longest] less the widest stretch between two
  // of them (hole_from, hole_to), open at both ends; 0 and longest_space_us where not bounded so
  // (a space judged with its mark, or a space of a symbol merged with a space of the frame's own).
  // The longest is never above longest_space_us.
  double shortest_nominal_space_us[kDurations] = {};
  double longest_nominal_space_us[kDurations] = {};
  double hole_from_us[kDurations] = {};
  double hole_to_us[kDurations] = {};
  // Where every duration up to the lead-out is one of the frame's own: the lead-out's place
  // after the first mark (-1: none such) and the least it is inside a part (a gap is longer
  // than any data space).
  int lead_out = -1;
  double shortest_lead_out_us = 0;
};

struct StartIndex {
  bool usable = false;  // false: more protocols than a set holds; every protocol is tried
  DurationIndex first_mark;
  DurationIndex first_space;
  DurationIndex gap_before;  // the space before the pair, against each protocol's min_gap_us
  // Read with marks of any length: the first mark and space as one period, in the range of
  // each protocol that reads so (no other protocol has a window).
  DurationIndex first_period;
  // For each cell of first_mark, the least whole µs of a gap that some protocol of the cell may
  // follow (the cell of gap_before that holds it lies at or above it).
  std::vector<int64_t> least_gap_after_mark;
  ProtocolSet all;
  int words = 0;  // words of a set that hold protocols of the table
  // The prefixes of the templates that may open a signal of protocol i (as startTemplates
  // lists them): prefixes[prefix_begin[i]] up to prefixes[prefix_begin[i + 1]].
  std::vector<FramePrefix> prefixes;
  std::vector<int> prefix_begin;
  // For each prefix the first one equal to it (rows of one framing share theirs): where one was
  // tested at a pair, the others equal to it need not be.
  std::vector<int> prefix_first_equal;
};

// The prefix of one frame as FramePrefix holds it: as far as its steps are durations and fields
// of a fixed number of mark-and-space symbols.
FramePrefix framePrefix(const FrameTemplate& frame);

// The windows of the first two durations of a frame laid at a mark: the mark within the
// template's first-mark bounds (the test matchFrame makes first), the space within the windows
// of the nominal spaces the template's first space can have. False for the space where that
// is not bounded (a lead-out, or the frame's end, may follow the first mark).
void firstMarkWindow(const FrameTemplate& frame, double* lo, double* hi);
bool firstSpaceWindow(const FrameTemplate& frame, double* lo, double* hi);

// The nominal lengths the first space of a frame laid at a mark can have, each judged by its own
// window (shortestFit to longestFit); false where that is not bounded, as firstSpaceWindow.
bool firstSpaceLengths(const FrameTemplate& frame, std::vector<double>* lengths);

// The index of protocols(), built on first use.
const StartIndex& startIndex();

// The cell of an observed duration beyond the buckets (or below 0), by binary search.
const ProtocolSet& cellBeyondBuckets(const DurationIndex& index, int64_t v);

// The protocols whose windows hold the observed duration `us`. Looked up at most pairs of a
// code, so kept inline: its bucket's first cell, and the few edges after it where one lies in
// the bucket.
inline const ProtocolSet& cellOf(const DurationIndex& index, double us) {
  const auto v = static_cast<int64_t>(us);
  const auto bucket = static_cast<uint64_t>(v) >> DurationIndex::kBucketShift;  // v < 0: beyond
  if (bucket >= static_cast<uint64_t>(DurationIndex::kBuckets)) {
    return cellBeyondBuckets(index, v);
  }
  const uint16_t entry = index.bucket_cell[static_cast<size_t>(bucket)];
  size_t cell = entry & ~DurationIndex::kEdgeInside & 0xFFFFu;
  if ((entry & DurationIndex::kEdgeInside) != 0) {
    const size_t edges = index.edges.size();
    while (cell < edges && index.edges[cell] <= v) ++cell;
  }
  return index.cells[cell];
}

// The protocols that may begin a signal at `pair`, among `allowed`: for every other protocol
// of the table, signalAt would find nothing there. Every word of the sets is intersected (the
// words past the table's protocols hold none), a fixed count the compiler lays out flat.
inline ProtocolSet startCandidates(const StartIndex& index, const BurstStream& stream, int pair,
                                   const ProtocolSet& allowed) {
  if (!index.usable) return allowed;
  const ProtocolSet& mark = cellOf(index.first_mark, durationAt(stream, 2 * pair));
  const ProtocolSet& space = cellOf(index.first_space, durationAt(stream, 2 * pair + 1));
  const bool after_gap = pair != 0 && pair != stream.once_pairs;
  const ProtocolSet& gap =
      after_gap ? cellOf(index.gap_before, durationAt(stream, 2 * pair - 1)) : index.all;
  ProtocolSet out;
  for (int w = 0; w < ProtocolSet::kCapacity / 64; ++w) {
    out.words[w] = allowed.words[w] & mark.words[w] & space.words[w] & gap.words[w];
  }
  return out;
}

// The protocols that may begin a signal read with marks of any length at `pair`, among
// `allowed`: the others read no frame so (their first period out of range, no such reading, or
// too short a gap before).
inline ProtocolSet anyMarksCandidates(const StartIndex& index, const BurstStream& stream, int pair,
                                      const ProtocolSet& allowed) {
  if (!index.usable) return allowed;
  ProtocolSet out;
  if (2 * pair + 1 >= streamLength(stream)) return out;
  const ProtocolSet& period =
      cellOf(index.first_period, durationAt(stream, 2 * pair) + durationAt(stream, 2 * pair + 1));
  const bool after_gap = pair != 0 && pair != stream.once_pairs;
  const ProtocolSet& gap =
      after_gap ? cellOf(index.gap_before, durationAt(stream, 2 * pair - 1)) : index.all;
  for (int w = 0; w < ProtocolSet::kCapacity / 64; ++w) {
    out.words[w] = allowed.words[w] & period.words[w] & gap.words[w];
  }
  return out;
}

// The first pair from `pair` on, before `end`, whose start candidates among `allowed` are not
// empty (startCandidates; `end` where there is none), passing over the pairs that begin no part
// and follow a space shorter than `shortest_gap_us`; its candidates into `candidates`. A loop of
// its own over most pairs of a code.
int firstCandidatePair(const StartIndex& index, const BurstStream& stream, int pair, int end,
                       const ProtocolSet& allowed, double shortest_gap_us, ProtocolSet* candidates);

// How a frame is read where its prefix is tested: with marks of their nominal lengths only, also
// by bit periods, or with marks of any length.
enum class PrefixReading : uint8_t { kNominal, kNominalOrPeriods, kAnyMarks };

// Whether a space fits the windows of its nominal lengths (a space at a part's end may be cut
// short, and is judged by its longest only).
inline bool nominalSpaceFits(const FramePrefix& prefix, int k, double us) {
  return us >= prefix.shortest_nominal_space_us[k] && us <= prefix.longest_nominal_space_us[k] &&
         !(us > prefix.hole_from_us[k] && us < prefix.hole_to_us[k]);
}

// Whether the durations from `pair` on fit the prefix (those past the stream's end are not
// judged), read as `reading` says.
inline bool prefixFits(const FramePrefix& prefix, const BurstStream& stream, int pair,
                       PrefixReading reading) {
  const bool any_marks = reading == PrefixReading::kAnyMarks;
  const bool nominal = reading == PrefixReading::kNominal;
  const int length = streamLength(stream);
  const int lead_out = 2 * pair + prefix.lead_out;
  if (prefix.lead_out >= 0 && lead_out < length && !isPartEnd(stream, lead_out) &&
      durationAt(stream, lead_out) < prefix.shortest_lead_out_us) {
    return false;
  }
  if (any_marks) {
    for (int k = 0, at = 2 * pair; prefix.periods_hold && k < prefix.spaces && at + 1 < length;
         ++k, at += 2) {
      const double period = durationAt(stream, at) + durationAt(stream, at + 1);
      if (period > prefix.longest_period_us[k]) return false;
      if (period < prefix.shortest_symbol_period_us[k] && !isPartEnd(stream, at + 1)) return false;
    }
    return true;
  }
  // In the order sent, so that a frame that does not fit fails at its first duration too long;
  // the marks and spaces past the stream's end are not judged.
  const int room = length - 2 * pair;
  const int marks = std::min(prefix.marks, (room + 1) / 2);
  const int spaces = std::min(prefix.spaces, room / 2);
  const int durations = std::min(std::max(marks, spaces), FramePrefix::kFullyTested);
  const int pairs = std::min(marks, spaces) < durations ? std::min(marks, spaces) : durations;
  const double* us = stream.us;
  if (nominal && us != nullptr) {  // the scan's streams: marks and spaces in turn, each judged
    for (int k = 0, at = 2 * pair; k < pairs; ++k, at += 2) {
      if (us[at] > prefix.longest_mark_us[k] || us[at] < prefix.shortest_mark_us[k]) return false;
      const double space = us[at + 1];
      if (!nominalSpaceFits(prefix, k, space) &&
          (space > prefix.longest_space_us[k] || !isPartEnd(stream, at + 1))) {
        return false;
      }
    }
  }
  for (int k = nominal && us != nullptr ? pairs : 0, at = 2 * pair + 2 * k; k < durations;
       ++k, at += 2) {
    if (k < marks) {
      const double mark = durationAt(stream, at);
      if (mark > prefix.longest_mark_us[k]) return false;
      if (nominal && mark < prefix.shortest_mark_us[k]) return false;
    }
    if (k >= spaces) continue;
    const double space = durationAt(stream, at + 1);
    if (space > prefix.longest_space_us[k]) return false;
    if (nominal && !nominalSpaceFits(prefix, k, space) && !isPartEnd(stream, at + 1)) {
      return false;
    }
    if (!nominal && prefix.pulse_width_symbol[k] && k < marks &&
        durationAt(stream, at) + space < prefix.shortest_symbol_period_us[k] &&
        !isPartEnd(stream, at + 1)) {
      return false;
    }
  }
  for (int k = durations, at = 2 * pair + 2 * durations + 1; k < spaces; ++k, at += 2) {
    if (durationAt(stream, at) > prefix.longest_space_us[k]) return false;
  }
  return true;
}

// The prefixes tested at one pair, read one way, and their outcomes (by the first prefix equal to
// each); each test is made once however many rows share the prefix.
struct PrefixMemo {
  static constexpr int kCapacity = 128;  // prefixes held; beyond, each is tested every time
  PrefixReading reading = PrefixReading::kNominal;
  uint64_t tested[kCapacity / 64] = {};
  uint64_t fits[kCapacity / 64] = {};
};

// Whether the prefix of some template that may open a signal of the protocol fits at `pair`:
// where none does, signalAt finds no signal of it there (read as `reading` says). `memo` holds
// the outcomes at this pair so far.
inline bool prefixFits(const StartIndex& index, int protocol, const BurstStream& stream, int pair,
                       PrefixReading reading, PrefixMemo* memo) {
  if (memo->reading != reading) *memo = PrefixMemo{reading};
  const auto p = static_cast<size_t>(protocol);
  for (int t = index.prefix_begin[p]; t < index.prefix_begin[p + 1]; ++t) {
    const int first = index.prefix_first_equal[static_cast<size_t>(t)];
    const uint64_t bit = uint64_t{1} << (first % 64);
    if (first < PrefixMemo::kCapacity && (memo->tested[first / 64] & bit) != 0) {
      if ((memo->fits[first / 64] & bit) != 0) return true;
      continue;
    }
    const bool fits = prefixFits(index.prefixes[static_cast<size_t>(first)], stream, pair, reading);
    if (first < PrefixMemo::kCapacity) {
      memo->tested[first / 64] |= bit;
      if (fits) memo->fits[first / 64] |= bit;
    }
    if (fits) return true;
  }
  return false;
}

inline bool prefixFits(const StartIndex& index, int protocol, const BurstStream& stream, int pair,
                       PrefixReading reading) {
  PrefixMemo memo{reading};
  return prefixFits(index, protocol, stream, pair, reading, &memo);
}

}  // namespace burstlex

#endif  // BURSTLEX_START_INDEX_H_
