// How far the durations of a learned code may stray from a protocol's nominal timing.
#ifndef BURSTLEX_TIMING_H_
#define BURSTLEX_TIMING_H_

namespace burstlex {

// Learning hardware jitters each duration by 15% and more, lengthens marks and shortens
// spaces by up to ~150 µs, and quantises to carrier periods of ~26 µs.
constexpr double kJitter = 0.2;         // relative error accepted on any duration
constexpr double kSkewUs = 200.0;       // marks may be this much longer, spaces this much shorter
constexpr double kSlackUs = 60.0;       // and the other way by this much
constexpr double kLeadOutShare = 0.5;   // a lead-out inside a part is at least this share long
constexpr double kMissingShare = 0.25;  // a lead-out at a part's end shorter than this is missing

// Shortest and longest observed duration accepted for a nominal one.
double shortestFit(double nominal_us, bool mark);
double longestFit(double nominal_us, bool mark);

inline bool durationFits(double nominal_us, double observed_us, bool mark) {
  return observed_us >= shortestFit(nominal_us, mark) &&
         observed_us <= longestFit(nominal_us, mark);
}

// Whether an observed gap can be a lead-out of the given nominal length. At the end of the
// once or the repeat part the learner often cut the gap short or stretched it, so anything
// goes there; inside a part the gap must be long, but may be longer than nominal.
bool leadOutFits(double nominal_us, double observed_us, bool at_part_end);

}  // namespace burstlex

#endif  // BURSTLEX_TIMING_H_
