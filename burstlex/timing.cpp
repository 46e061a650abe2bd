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
  const double cut = longest_space_us * kCutOverSpace;
  // Inside a part a lead-out is never a length a data space could have, however short the
  // protocol's own gap (Dish_Network's 6 ms after spaces of up to 2.8 ms).
  if (!at_part_end) return observed_us >= (cut > inside ? cut : inside);
  return observed_us <= kMissingUs || observed_us >= (cut < inside ? cut : inside);
}

}  // namespace burstlex
