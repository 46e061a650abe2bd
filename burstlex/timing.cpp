// Tolerance windows for marks, spaces and lead-outs.
#include "burstlex/timing.h"

namespace burstlex {

double shortestFit(double nominal_us, bool mark) {
  return nominal_us * (1.0 - kJitter) - (mark ? kSlackUs : kSkewUs);
}

double longestFit(double nominal_us, bool mark) {
  return nominal_us * (1.0 + kJitter) + (mark ? kSkewUs : kSlackUs);
}

bool leadOutFits(double nominal_us, double observed_us, bool at_part_end) {
  return at_part_end || observed_us >= nominal_us * kLeadOutShare;
}

}  // namespace burstlex
