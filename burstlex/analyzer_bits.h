// The fourth stage of a generic reading: every frame read to bits with the coding found, its
// lead-in, closing mark or trailer told from its data, and a frame cut at the code's start or end
// marked as such, so that the copies can vote.
#ifndef BURSTLEX_ANALYZER_BITS_H_
#define BURSTLEX_ANALYZER_BITS_H_

#include <cstdint>
#include <vector>

#include "burstlex/analyzer_coding.h"
#include "burstlex/analyzer_frames.h"
#include "burstlex/analyzer_pairs.h"

namespace burstlex {

// Pulse width: a frame's data spaces (each but the last pair's) summed, those after short and
// those after long marks, with the count of these. The spaces are whole microseconds (storedUs),
// so their sums are exact and the same in whatever order they are taken (while below 2^53 µs,
// some four million spaces of the longest stored duration).
struct WidthSpaces {
  double after_short = 0;
  double after_long = 0;
  int long_count = 0;
};

// One frame read.
struct FrameRead {
  Span span;
  bool ok = false;
  bool lead_in = false;
  bool cut = false;       // a frame start that the capture lost
  bool tail_cut = false;  // the code ends inside the frame: its last space is a data space
  // Its bits, in the code's (FramesRead): where they begin and how many. Pulse width: each bit
  // the mark's length, by which the space after it is measured.
  size_t bits_at = 0;
  size_t bit_count = 0;
  int symbols = 0;            // data symbols read: bits, or pairs of bits, or fours
  int data_last = 0;          // the pair of the last data mark (or closing mark)
  bool trailer = false;       // the frame ends in a space and a mark after the data
  bool long_closing = false;  // the closing mark is longer than the data marks
  bool space_first = false;   // symbols read as a space and a mark after a lead-in mark
  WidthSpaces width_spaces;   // pulse width only
  bool holdsCode() const { return ok && symbols >= kMinSymbols; }
  // A repeat frame of more than a lead-in and a mark: a lead-in, a symbol or two and a mark.
  bool isDitto() const { return ok && lead_in && span.size() <= kMostDittoPairs; }
};

// The frames of a code read, their bits one buffer for the code, each frame's a run of it.
struct FramesRead {
  std::vector<FrameRead> frames;
  std::vector<uint8_t> bits;
};

// The first of the frame's bits.
inline const uint8_t* bitsOf(const FramesRead& read, const FrameRead& f) {
  return read.bits.data() + f.bits_at;
}

// Whether the frame ending in `tail` ends in a lead-out: a gap, or at a part's end a space
// longer than any data space could be (kLeadOutPerLongestSpace times the longest), which the
// capture cut short of a gap.
constexpr double kLeadOutPerLongestSpace = 1.5;
bool endsInLeadOut(const Pair& tail, const DataShape& shape, double gap);

// Every frame read with the coding; false where none holds a code, or more frames of some
// length fail than hold one. Pulse distance frames of which none holds a code are read again
// space first where they can be (readSpaceFirst).
bool readFrames(const std::vector<Pair>& pairs, const std::vector<Span>& spans,
                const DataShape& shape, double gap, FramesRead* read);

}  // namespace burstlex

#endif  // BURSTLEX_ANALYZER_BITS_H_
