// The two-parameter fit of a frame's timing (scale and mark/space skew).
#include "burstlex/timing_fit.h"

#include <cmath>

namespace burstlex {

// Each duration is folded into running sums, from which scale and skew are solved in closed form
// as the line r = scale + skew * u. The sums must be filled first; the solving and judging
// functions only read them, all by way of solveFit. A nominal length of zero or less is dropped,
// since r and u divide by it.
void addToFit(TimingFit* fit, double nominal_us, double observed_us, bool mark) {
  if (nominal_us <= 0) return;
  addWeighted(fit, nominal_us, fitWeight(nominal_us, mark), observed_us);
}

void addWeighted(TimingFit* fit, double nominal_us, double u, double observed_us) {
  if (nominal_us <= 0) return;
  const double r = observed_us / nominal_us;
  ++fit->n;
  fit->sum_u += u;
  fit->sum_uu += u * u;
  fit->sum_r += r;
  fit->sum_ru += r * u;
  fit->sum_rr += r * r;
}

// A 500 µs mark seen as 600 and a 500 µs space seen as 400 give r = 1.2 and 0.8 at u = ±0.002:
// skew 100, scale 1.
bool solveFit(const TimingFit& fit, double* scale, double* skew_us) {
  const double n = fit.n;
  const double det = n * fit.sum_uu - fit.sum_u * fit.sum_u;
  // With every u equal, as for marks of one nominal length, scale and skew cannot be told apart;
  // the outputs stay untouched.
  if (fit.n < 2 || !(std::fabs(det) > 1e-18)) return false;
  *skew_us = (n * fit.sum_ru - fit.sum_u * fit.sum_r) / det;
  *scale = (fit.sum_r - *skew_us * fit.sum_u) / n;
  return true;
}

void fittedScaleAndSkew(const TimingFit& fit, double* scale, double* skew_us) {
  *scale = 1;
  *skew_us = 0;
  if (fit.n == 0 || solveFit(fit, scale, skew_us)) return;
  *scale = fit.sum_r / fit.n;
  *skew_us = 0;
}

double fitResidual(const TimingFit& fit) {
  if (fit.n == 0) return 0;
  double scale = 1, skew = 0;
  if (!solveFit(fit, &scale, &skew)) {
    scale = fit.sum_r / fit.n;
    skew = 0;
  }
  // This short form holds only at the least-squares solution; rounding can take it just below
  // zero, hence the clamp.
  const double rss = fit.sum_rr - scale * fit.sum_r - skew * fit.sum_ru;
  return rss > 0 ? rss / fit.n : 0;
}

bool fitIsPlausible(const TimingFit& fit, int lean) {
  if (fit.n < kFitMinDurations) return true;
  double scale = 1, skew = 0;
  if (!solveFit(fit, &scale, &skew)) return true;
  // Skew may run from -100 to 230 when leaning longer, -230 to 0 when leaning shorter, else ±230.
  const double lowest = lean > 0 ? -kFitAgainstLongerUs : -kFitMaxSkewUs;
  const double highest = lean < 0 ? kFitAgainstShorterUs : kFitMaxSkewUs;
  return scale >= kFitMinScale && scale <= kFitMaxScale && skew >= lowest && skew <= highest;
}

bool judgeFit(const TimingFit& fit, int lean, double* residual) {
  *residual = 0;
  if (fit.n == 0) return true;
  double scale = 1, skew = 0;
  const bool solved = solveFit(fit, &scale, &skew);
  double fitted_scale = scale, fitted_skew = skew;  // as fitResidual takes them
  if (!solved) {
    fitted_scale = fit.sum_r / fit.n;
    fitted_skew = 0;
  }
  const double rss = fit.sum_rr - fitted_scale * fit.sum_r - fitted_skew * fit.sum_ru;
  *residual = rss > 0 ? rss / fit.n : 0;
  // The residual is already set, so a frame too short to judge still reports one.
  if (fit.n < kFitMinDurations || !solved) return true;
  const double lowest = lean > 0 ? -kFitAgainstLongerUs : -kFitMaxSkewUs;
  const double highest = lean < 0 ? kFitAgainstShorterUs : kFitMaxSkewUs;
  return scale >= kFitMinScale && scale <= kFitMaxScale && skew >= lowest && skew <= highest;
}

}  // namespace burstlex
