// The averages the analyzer takes of durations: a median and a lower quarter point that a few
// stray durations do not move, and the mean over a frame's copies that the reading's texts are
// written from.
#include "burstlex/analyzer_stats.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace burstlex {

double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::nth_element(values.begin(), values.begin() + static_cast<long>(values.size() / 2),
                   values.end());
  return values[values.size() / 2];
}

double quarterPoint(std::vector<double> values) {
  if (values.empty()) return 0;
  std::nth_element(values.begin(), values.begin() + static_cast<long>(values.size() / 4),
                   values.end());
  return values[values.size() / 4];
}

namespace {

// The median of a few values, found in a copy on the stack.
double fewMedian(const std::vector<double>& values) {
  constexpr size_t kFew = 32;
  if (values.empty() || values.size() > kFew) return median(values);
  double copy[kFew];
  std::copy(values.begin(), values.end(), copy);
  const size_t mid = values.size() / 2;
  std::nth_element(copy, copy + mid, copy + values.size());
  return copy[mid];
}

}  // namespace

double copiesMean(const std::vector<double>& values) {
  const double mid = fewMedian(values);
  double sum = 0;
  int count = 0;
  for (double v : values) {
    if (std::fabs(v - mid) > 0.1 * mid) continue;
    sum += v;
    ++count;
  }
  return count == 0 ? mid : sum / count;
}

}  // namespace burstlex
