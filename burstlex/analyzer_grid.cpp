// The pulse position codings' grid of space lengths: four or sixteen lengths on an even step from
// the shortest. The step is swept and the closest fit chosen, then the base and step are fitted
// to every space, so that captures of one code give one grid.
#include "burstlex/analyzer_grid.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace burstlex {

namespace {

constexpr size_t kGridSample = 128;  // spaces a sweep of grid steps judges

// How well the grid base + n * step fits the spaces: the root mean square of their distances
// from it, in steps; the worst distance, and the levels used, are returned too.
double gridMisfit(const std::vector<double>& spaces, double base, double step, double* worst,
                  int* levels, uint32_t* seen) {
  double sum = 0;
  *worst = 0;
  *levels = 0;
  *seen = 0;
  for (double us : spaces) {
    const double n = (us - base) / step;
    const long k = std::lround(n);
    if (k < 0 || k > 15) return 1;
    const double off = std::fabs(n - static_cast<double>(k));
    sum += off * off;
    *worst = std::max(*worst, off);
    *levels = std::max(*levels, static_cast<int>(k) + 1);
    *seen |= 1u << k;
  }
  return std::sqrt(sum / static_cast<double>(spaces.size()));
}

int bitCount(uint32_t v) {
  int n = 0;
  for (; v != 0; v &= v - 1) ++n;
  return n;
}

// The base and step of the straight line that fits every space at its level of the grid found
// (least squares): measured from all spaces, not from the shortest and a sweep's step, so that
// captures of one code give one grid.
void fitGrid(const std::vector<double>& spaces, double base, double step, double* fit_base,
             double* fit_step) {
  double n = 0, sk = 0, sy = 0, skk = 0, sky = 0;
  for (double us : spaces) {
    const double k = static_cast<double>(std::lround((us - base) / step));
    n += 1;
    sk += k;
    sy += us;
    skk += k * k;
    sky += k * us;
  }
  const double det = n * skk - sk * sk;
  *fit_base = base;
  *fit_step = step;
  if (det <= 0) return;
  *fit_step = (n * sky - sk * sy) / det;
  *fit_base = (sy - *fit_step * sk) / n;
}

// The greatest common divisor of the levels seen above the shortest (1 where none is).
int levelStride(uint32_t seen) {
  int g = 0;
  for (int k = 1; k < 16; ++k) {
    if ((seen >> k) & 1u) {
      int a = g, b = k;
      while (b != 0) {
        const int t = a % b;
        a = b;
        b = t;
      }
      g = a;
    }
  }
  return g == 0 ? 1 : g;
}

}  // namespace

bool spaceGrid(const std::vector<double>& spaces, BitCoding* coding, double* grid_base,
               double* grid_step) {
  if (spaces.size() < 3) return false;
  const auto [low, high] = std::minmax_element(spaces.begin(), spaces.end());
  double base = 0;
  int at_base = 0;
  for (double us : spaces) {
    if (us < *low + 70) {
      base += us;
      ++at_base;
    }
  }
  base /= at_base;
  const double range = *high - base;
  // The sweep judges at most kGridSample spaces, the shortest and longest among them, so that
  // its cost does not grow with the code; the step found is then judged on all of them.
  std::vector<double> sample;
  const size_t stride = (spaces.size() + kGridSample - 1) / kGridSample;
  for (size_t i = 0; i < spaces.size(); i += stride) sample.push_back(spaces[i]);
  if (stride > 1) sample.insert(sample.end(), {*low, *high});
  double best = 0.2, best_step = 0;  // durations are whole carrier periods: up to 33 µs off
  for (double step = std::max(80.0, range / 15.4); step <= range / 1.8; step *= 1.004) {
    double worst = 0;
    int levels = 0;
    uint32_t seen = 0;
    const double misfit = gridMisfit(sample, base, step, &worst, &levels, &seen);
    if (misfit < best && worst < 0.45 && bitCount(seen) >= (levels <= 4 ? 3 : 4)) {
      best = misfit;
      best_step = step;
    }
  }
  if (best_step == 0) return false;
  double worst = 0;
  int levels = 0;
  uint32_t seen = 0;
  if (gridMisfit(spaces, base, best_step, &worst, &levels, &seen) >= 0.2 || worst >= 0.45) {
    return false;
  }
  // Durations that fit a grid exactly fit one of half (a third of) its step as well: where only
  // every second (third) length of the finer grid is seen and the coarser one has four lengths,
  // the code has four.
  const int every = levelStride(seen);
  if (every > 1 && (levels - 1) / every + 1 <= 4) {
    best_step *= every;
    gridMisfit(spaces, base, best_step, &worst, &levels, &seen);
  }
  *coding = levels <= 4 ? BitCoding::kPosition4 : BitCoding::kPosition16;
  fitGrid(spaces, base, best_step, grid_base, grid_step);
  return true;
}

}  // namespace burstlex
