// How far the durations of a learned code may stray from a protocol's nominal timing.
#ifndef BURSTLEX_TIMING_H_
#define BURSTLEX_TIMING_H_

namespace burstlex {

// Learning hardware jitters each duration by 15% and more, lengthens marks and shortens
// spaces by up to ~150 µs, and quantises to carrier periods of ~26 µs.
constexpr double kJitter = 0.17;       // relative error accepted on any duration
constexpr double kSkewUs = 200.0;      // marks may be this much longer, spaces this much shorter
constexpr double kSlackUs = 60.0;      // and the other way by this much
constexpr double kLeadOutShare = 0.5;  // a lead-out inside a part is at least this share long
constexpr double kMissingUs = 200;     // a lead-out at a part's end this short was not stored
constexpr double kCutOverSpace = 1.2;  // a cut lead-out is still this much over any data space

// Shortest and longest observed duration accepted for a nominal one.
double shortestFit(double nominal_us, bool mark);
double longestFit(double nominal_us, bool mark);

inline bool durationFits(double nominal_us, double observed_us, bool mark) {
  return observed_us >= shortestFit(nominal_us, mark) &&
         observed_us <= longestFit(nominal_us, mark);
}

// Whether an observed gap can be a lead-out of the given nominal length. Inside a part the gap
// must be long (half its nominal length and more than any data space), but may be longer. At the
// end of the once or the repeat part the learner often cut the gap short, stretched it or did not
// store it: there it may be anything but a length that a data space could have (`longest_space_us`:
// the coding's longest space).
bool leadOutFits(double nominal_us, double observed_us, bool at_part_end, double longest_space_us);

}  // namespace burstlex

#endif  // BURSTLEX_TIMING_H_
