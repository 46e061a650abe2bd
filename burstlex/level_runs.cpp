#include "burstlex/level_runs.h"

#include <cmath>

namespace burstlex {

namespace {

// A run may stray this share of a unit from a whole number of units, after the fit.
constexpr double kLevelRunSlack = 0.4;

}  // namespace

double levelUnitUs(const Coding& coding) {
  double unit = 0;
  for (int i = 0; i < coding.symbol_count; ++i) {
    for (int k = 0; k < coding.length[i]; ++k) {
      const double us = std::fabs(coding.us[i][k]);
      if (unit == 0 || us < unit) unit = us;
    }
  }
  return unit;
}

bool isSlotCoding(const Coding& coding) {
  const double unit = levelUnitUs(coding);
  double total = -1;
  bool opens_with_space = false, ends_with_mark = false;
  for (int i = 0; i < coding.symbol_count; ++i) {
    const int n = coding.length[i];
    if (n == 0) return false;
    double sum = 0;
    int marks = 0;
    for (int k = 0; k < n; ++k) {
      sum += std::fabs(coding.us[i][k]);
      if (coding.us[i][k] > 0) {
        if (coding.us[i][k] != unit) return false;
        ++marks;
      }
    }
    if (marks != 1) return false;
    if (total >= 0 && sum != total) return false;
    total = sum;
    opens_with_space = opens_with_space || coding.us[i][0] < 0;
    ends_with_mark = ends_with_mark || coding.us[i][n - 1] > 0;
  }
  return total >= 3 * unit && opens_with_space && ends_with_mark;
}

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
