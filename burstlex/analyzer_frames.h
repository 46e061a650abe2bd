// The second stage of a generic reading: the pairs split into frames at the gaps between them,
// a gap being much longer than the code's usual space, and a lone lead-in pair kept with the
// frame of data it opens.
#ifndef BURSTLEX_ANALYZER_FRAMES_H_
#define BURSTLEX_ANALYZER_FRAMES_H_

#include <vector>

#include "burstlex/analyzer_pairs.h"

namespace burstlex {

constexpr int kMinSymbols = 8;      // fewer data symbols hold no code
constexpr int kMostDittoPairs = 4;  // a repeat frame of no data: lead-in, a symbol or two, a mark
// A gap is at least kMinGapUs long and kGapPerMedian times the median space (analyzer_pairs.h),
constexpr double kLeadInPerMedianMark = 4;  // or before a mark this many times the median mark

// Pairs first..last of `pairs`; the space of the last one ends the frame.
struct Span {
  int first = 0;
  int last = 0;
  int size() const { return last - first + 1; }
};

// The shortest space that ends a frame: kGapPerMedian times the median space inside the parts,
// at least kMinGapUs; or, where shorter, the shortest space of at least kMinGapUs before a
// lead-in mark (kLeadInPerMedianMark times the median mark or longer) and kMinSymbols pairs of
// data.
double gapLimit(const std::vector<Pair>& pairs);
// The same, without a pass over the pairs where their notes (readPairs) show it to be kMinGapUs,
// and with the spaces before a lead-in looked for among the notes' cuts.
double gapLimit(const std::vector<Pair>& pairs, const PairNotes& notes);

// The frames of the pairs, into `frames`: each ends at a part's end or a space of `gap` or longer
// (one of `cuts`, the notes' of readPairs), a lone lead-in pair joined to the frame after it
// (leadInApart).
void splitFrames(const std::vector<Pair>& pairs, double gap, const FrameCuts& cuts,
                 std::vector<Span>* frames);

// Frames sent back to back: where the code's longest spaces under `gap` are more than
// kBackToBackPerSpace times every other space (but a lead-in's, of a pair like the code's first
// pair), and those of them that come before the code's
// own first pair again (a frame sent anew) cut it into frames of one length, at least two of
// kMinSymbols pairs or more (the last may be cut short), those frames; else none. A fallback for
// codes that the frames at their gaps leave unread: `gap_out` is then the shortest space that
// ends one of them.
constexpr double kBackToBackPerSpace = 2;
std::vector<Span> backToBackFrames(const std::vector<Pair>& pairs, double gap, double* gap_out);

}  // namespace burstlex

#endif  // BURSTLEX_ANALYZER_FRAMES_H_
