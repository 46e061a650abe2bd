// Whole-frame timing consistency: a learner stretches a frame by one scale and lengthens all
// marks (shortens all spaces) by one skew, or shortens them, so a reading of the frame must fit
// that model.
#ifndef BURSTLEX_TIMING_FIT_H_
#define BURSTLEX_TIMING_FIT_H_

namespace burstlex {

constexpr int kFitMinDurations = 8;  // fewer durations (a ditto) leave the fit loose: not judged
constexpr double kFitMinScale = 0.88;
constexpr double kFitMaxScale = 1.12;
constexpr double kFitMaxSkewUs = 230;  // either way
// A frame whose durations lean longer may still fit a skew this far the other way; one whose
// durations lean shorter (the rarer habit) must fit shortened marks.
constexpr double kFitAgainstLongerUs = 100;
constexpr double kFitAgainstShorterUs = 0;

// Sums of a weighted least-squares fit of observed = scale * nominal ± skew (+ for marks):
// each duration contributes r = observed / nominal against u = ±1 / nominal.
struct TimingFit {
  int n = 0;
  double sum_u = 0, sum_uu = 0, sum_r = 0, sum_ru = 0, sum_rr = 0;
};

void addToFit(TimingFit* fit, double nominal_us, double observed_us, bool mark);

// addToFit with the duration's u (±1 / nominal) worked out before.
void addWeighted(TimingFit* fit, double nominal_us, double u, double observed_us);

inline double fitWeight(double nominal_us, bool mark) {
  return (mark ? 1.0 : -1.0) / nominal_us;
}

// Whether the durations fit one scale and one skew within the learners' range; `lean` is the
// way the frame's durations lean (a Lean of timing.h: -1, 0 or 1).
bool fitIsPlausible(const TimingFit& fit, int lean);

// Mean squared relative residual after the fit: how well a reading explains the durations.
double fitResidual(const TimingFit& fit);

// fitIsPlausible, and fitResidual into `residual`, with the fit solved once.
bool judgeFit(const TimingFit& fit, int lean, double* residual);

// The scale and skew of the fit (the mean ratio and no skew where the skew cannot be
// determined): how far a reading moves the nominal timing, which a rival reading of the same
// bursts may do less.
void fittedScaleAndSkew(const TimingFit& fit, double* scale, double* skew_us);

// The fitted scale and skew; false when the durations cannot determine them.
bool solveFit(const TimingFit& fit, double* scale, double* skew_us);

}  // namespace burstlex

#endif  // BURSTLEX_TIMING_FIT_H_
