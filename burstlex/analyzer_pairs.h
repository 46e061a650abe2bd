// The first stage of a generic reading: the stored durations as pairs of a mark and a space,
// with marks that the capture broke in two by a very short space merged back. The limit of such
// a space comes from the code's own short durations, and is found without selecting them where
// their counts already settle it.
#ifndef BURSTLEX_ANALYZER_PAIRS_H_
#define BURSTLEX_ANALYZER_PAIRS_H_

#include <cstdint>
#include <vector>

#include "burstlex/burst_stream.h"

// Where the loader picks a function's variant for the processor it runs on (ELF on x86-64), the
// passes over the stored durations so marked are also compiled for AVX2, which takes eight
// durations at a time where the default takes four (and emulates their least and most); what
// they give is the same on either. GCC only, as for the tool's reading of the durations.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && defined(__ELF__)
#define BURSTLEX_ALSO_FOR_AVX2 __attribute__((target_clones("avx2", "default")))
#else
#define BURSTLEX_ALSO_FOR_AVX2
#endif

namespace burstlex {

// One mark and the space after it, after repair.
struct Pair {
  double mark = 0;
  double space = 0;
  int pair = 0;    // index of the stored pair where the mark begins
  int broken = 0;  // marks merged back from pieces
  bool part_end = false;
};

// Stored duration i in µs, as durationAt gives it for the stored pairs (negative values count
// as 0), read from the stored values themselves in the analyzer's passes over them.
double storedUs(const int32_t* durations, int i);

// The longest space that breaks a mark (breakLimit), with the quarter points selected.
double selectedBreakLimit(const BurstStream& s);

constexpr double kMinGapUs = 5000;   // a gap between frames is at least this long ...
constexpr double kGapPerMedian = 5;  // ... and this many times the median space

// What one pass over the stored durations shows of them, for the break limit, the shortcuts
// past noise and the reading of the pairs: the counts of short marks and spaces that settle the
// limit, the shortest and the longest space inside a part (a space that does not end the part),
// and whether the pairs of such spaces hold a duration stored negative.
struct StoredSpread {
  int short_marks = 0;          // marks under kMarkAbove µs (a negative one among them)
  int short_spaces = 0;         // spaces under kSpaceAbove µs
  int32_t shortest_inner = 0;   // as storedUs reads it; INT32_MAX where there is none
  int32_t longest_inner = 0;    // as stored; 0 where there is none
  int gap_short_inner = 0;      // spaces inside a part at or under kMinGapUs / kGapPerMedian
  bool inner_negative = false;  // the mark or the space of such a pair (read as 0)
};
constexpr int32_t kMarkAbove = 810, kSpaceAbove = 900;
StoredSpread storedSpread(const BurstStream& s);

// The longest space that breaks a mark: kBreakPerShort of the spaces' quarter point, kBreakPerMark
// of the marks', at most kMaxBreakUs. Where both quarter points lie well above what would bring
// it under kMaxBreakUs (no more than a quarter of the durations are shorter), it is kMaxBreakUs,
// and where no space could lie under it (mergesNothing), 0, each found without selecting them.
constexpr double kMaxBreakUs = 400;
double breakLimit(const BurstStream& s, const StoredSpread& spread);

// The pairs that may end a frame, whatever the gap limit (which is never under kMinGapUs):
// those that end a part and those whose space is kMinGapUs or longer, in order. Where `all` is
// false (there may be more than kMostCuts), the frames are looked for among every pair.
constexpr int kMostCuts = 64;
struct FrameCuts {
  int at[kMostCuts];
  int count = 0;
  bool all = true;
};

// What reading the pairs notes of them for the stages after it: the counts of the gap limit and
// the pairs that may end a frame (analyzer_frames.h), and whether the pairs are the stored ones,
// whose marks the noise shortcuts may then take as stored (analyzer_noise.h).
struct PairNotes {
  bool as_stored = false;  // no mark merged: pair i is stored pair i
  int inner_spaces = 0;    // the spaces of pairs that do not end a part
  int short_spaces = 0;    // of them, those whose kGapPerMedian times is kMinGapUs or less
  FrameCuts cuts;
};

// The code's pairs, marks broken by a space under `limit` (breakLimit) merged back, into
// `pairs` (whose elements are all written; a buffer kept from code to code is not cleared),
// with what `notes` holds of them. `spread` is the code's (storedSpread): where the limit lies at
// or under its shortest space inside a part, no mark is merged, and the pairs are the stored ones.
void readPairs(const BurstStream& s, double limit, const StoredSpread& spread,
               std::vector<Pair>* pairs, PairNotes* notes);

}  // namespace burstlex

#endif  // BURSTLEX_ANALYZER_PAIRS_H_
