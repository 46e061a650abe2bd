// Tolerance windows for marks, spaces and lead-outs.
#include "burstlex/timing.h"

namespace burstlex {

double shortestFit(double nominal_us, bool) {
  return nominal_us * (1.0 - kJitter) - kSkewUs;
}

double longestFit(double nominal_us, bool) {
  return nominal_us * (1.0 + kJitter) + kSkewUs;
}

bool leadOutFits(double nominal_us, double observed_us, bool at_part_end, double longest_space_us) {
  const double inside = nominal_us * kLeadOutShare;
  if (!at_part_end) return observed_us >= inside;
  const double cut = longest_space_us * kCutOverSpace;
  return observed_us <= kMissingUs || observed_us >= (cut < inside ? cut : inside);
}

}  // namespace burstlex
