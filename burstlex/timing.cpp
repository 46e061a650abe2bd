// Tolerance windows for marks, spaces and lead-outs.
#include "burstlex/timing.h"

namespace burstlex {

double shortestFit(double nominal_us, bool) {
  return nominal_us * (1.0 - kJitter) - kSkewUs;
}

double longestFit(double nominal_us, bool) {
  return nominal_us * (1.0 + kJitter) + kSkewUs;
}

Lean leanOf(double nominal_us, double observed_us, bool mark) {
  const double low = nominal_us * (1.0 - kJitter), high = nominal_us * (1.0 + kJitter);
  if (observed_us < low - kSkewUs || observed_us > high + kSkewUs) return kLeanNoFit;
  if (observed_us < low - kSlackUs) return mark ? kLeanShorter : kLeanLonger;
  if (observed_us > high + kSlackUs) return mark ? kLeanLonger : kLeanShorter;
  return kLeanNone;
}

bool leadOutFits(double nominal_us, double observed_us, bool at_part_end, double longest_space_us) {
  const double inside = nominal_us * kLeadOutShare;
  if (!at_part_end) return observed_us >= inside;
  const double cut = longest_space_us * kCutOverSpace;
  return observed_us <= kMissingUs || observed_us >= (cut < inside ? cut : inside);
}

}  // namespace burstlex
