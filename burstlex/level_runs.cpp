#include "burstlex/level_runs.h"

#include <cmath>

namespace burstlex {

namespace {

// A run may stray this share of a unit from a whole number of units, after the fit.
constexpr double kLevelRunSlack = 0.4;

}  // namespace

bool levelRunsHold(const BurstStream& stream, int start, int end, double nominal_us, double unit_us,
                   const TimingFit& fit) {
  double scale = 1, skew_us = 0;
  fittedScaleAndSkew(fit, &scale, &skew_us);
  const double unit = scale * unit_us;
  long units = 0;
  for (int i = start; i < end; ++i) {
    const double observed = stream.us[i] - (isMarkIndex(i) ? skew_us : -skew_us);
    const double run = observed / unit;
    const double whole = std::round(run);
    if (whole < 1 || std::fabs(run - whole) > kLevelRunSlack) return false;
    units += static_cast<long>(whole);
  }
  return units == std::lround(nominal_us / unit_us);
}

}  // namespace burstlex
