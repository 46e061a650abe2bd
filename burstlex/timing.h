// How far the durations of a learned code may stray from a protocol's nominal timing.
#ifndef BURSTLEX_TIMING_H_
#define BURSTLEX_TIMING_H_

#include <cstdint>

namespace burstlex {

// Learning hardware jitters each duration by 15% and more and quantises to carrier periods of
// ~26 µs. Most receivers lengthen marks and shorten spaces by up to ~150 µs; some do the
// opposite and return marks up to ~200 µs short, spaces as much too long. One frame leans one
// way only.
constexpr double kJitter = 0.17;       // relative error accepted on any duration
constexpr double kSkewUs = 200.0;      // marks this much longer and spaces shorter, or the reverse
constexpr double kSlackUs = 60.0;      // either way in any frame, whichever way it leans
constexpr double kLeadOutShare = 0.5;  // a lead-out inside a part is at least this share long
constexpr double kMissingUs = 200;     // a lead-out at a part's end this short was not stored
constexpr double kCutOverSpace = 1.2;  // a cut lead-out is still this much over any data space

// Shortest and longest observed duration accepted for a nominal one, whichever way the frame
// leans (marks and spaces alike).
double shortestFit(double nominal_us, bool mark);
double longestFit(double nominal_us, bool mark);

// Which way an observed duration leans: kLeanNone within kSlackUs of the jittered nominal,
// kLeanLonger for a mark longer or a space shorter than that (by up to kSkewUs), kLeanShorter
// for the reverse, kLeanNoFit beyond.
enum Lean : int8_t { kLeanShorter = -1, kLeanNone = 0, kLeanLonger = 1, kLeanNoFit = 2 };

// The bounds leanOf judges an observed duration by, for one nominal duration; worked out once
// where many durations are judged against the same nominal one.
struct LeanWindow {
  double low = 0, high = 0;          // the jittered nominal, kSlackUs either way
  double low_far = 0, high_far = 0;  // and up to kSkewUs
};

inline LeanWindow leanWindow(double nominal_us) {
  constexpr double kBeyondSlackUs = kSkewUs - kSlackUs;
  LeanWindow w;
  w.low = nominal_us * (1.0 - kJitter) - kSlackUs;
  w.high = nominal_us * (1.0 + kJitter) + kSlackUs;
  w.low_far = w.low - kBeyondSlackUs;
  w.high_far = w.high + kBeyondSlackUs;
  return w;
}

inline Lean leanIn(const LeanWindow& w, double observed_us, bool mark) {
  if (observed_us >= w.low && observed_us <= w.high) return kLeanNone;  // the common case first
  if (observed_us < w.low_far || observed_us > w.high_far) return kLeanNoFit;
  return (observed_us < w.low) == mark ? kLeanShorter : kLeanLonger;
}

inline Lean leanOf(double nominal_us, double observed_us, bool mark) {
  return leanIn(leanWindow(nominal_us), observed_us, mark);
}

// Whether an observed gap can be a lead-out of the given nominal length. Inside a part the gap
// must be long (half its nominal length and more than any data space), but may be longer. At the
// end of the once or the repeat part the learner often cut the gap short, stretched it or did not
// store it: there it may be anything but a length that a data space could have (`longest_space_us`:
// the coding's longest space).
bool leadOutFits(double nominal_us, double observed_us, bool at_part_end, double longest_space_us);

}  // namespace burstlex

#endif  // BURSTLEX_TIMING_H_
