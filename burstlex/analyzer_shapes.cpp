// The reading shapes given in one run, and the fit of a measured shape to one of them.
#include "burstlex/analyzer_shapes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace burstlex {

namespace {

constexpr double kNoFit = std::numeric_limits<double>::infinity();

// The distance of `v` from `r` as a part of `tolerance`; durations both absent are no distance.
double distance(double v, double r, double tolerance) {
  if (v <= 0 && r <= 0) return 0;
  if (v <= 0 || r <= 0) return kNoFit;
  return std::fabs(v - r) / r / tolerance;
}

bool sameLayout(const MeasuredShape& a, const MeasuredShape& b) {
  return a.coding == b.coding &&
         std::lround(a.frequency_hz / 1000.0) == std::lround(b.frequency_hz / 1000.0) &&
         a.symbols.size() == b.symbols.size() && a.repeat_frame.size() == b.repeat_frame.size() &&
         (a.lead_mark > 0) == (b.lead_mark > 0) && (a.closing_mark > 0) == (b.closing_mark > 0) &&
         (a.trailer_mark > 0) == (b.trailer_mark > 0) && (a.lead_space > 0) == (b.lead_space > 0) &&
         a.space_first == b.space_first;
}

}  // namespace

ShapeMemory& runShapes() {
  thread_local ShapeMemory memory;
  return memory;
}

double shapeMisfit(const MeasuredShape& measured, const MeasuredShape& remembered) {
  if (!sameLayout(measured, remembered)) return kNoFit;
  const MeasuredShape& m = measured;
  const MeasuredShape& r = remembered;
  // The unit and the symbols first, and no further once one lies beyond its tolerance: most
  // remembered shapes of another remote end there.
  double worst = distance(m.unit, r.unit, kDataFit);
  for (size_t i = 0; i < m.symbols.size() && worst <= 1; ++i) {
    worst = std::max(worst, distance(m.symbols[i], r.symbols[i], kDataFit));
  }
  if (worst > 1) return worst;
  const double frame[][2] = {{m.lead_mark, r.lead_mark},
                             {m.lead_space, r.lead_space},
                             {m.closing_mark, r.closing_mark},
                             {m.trailer_space, r.trailer_space},
                             {m.trailer_mark, r.trailer_mark}};
  for (const auto& pair : frame) worst = std::max(worst, distance(pair[0], pair[1], kFrameFit));
  // A lead-out that no copy shows fits any: the remembered one is as good as the one given.
  if (!m.lead_out_lost) worst = std::max(worst, distance(m.lead_out, r.lead_out, kLeadOutFit));
  for (size_t i = 0; i < m.repeat_frame.size(); ++i) {
    const bool lead_out = i + 1 == m.repeat_frame.size();
    worst = std::max(
        worst, distance(m.repeat_frame[i], r.repeat_frame[i], lead_out ? kLeadOutFit : kFrameFit));
  }
  return worst;
}

void settleShape(ShapeMemory* memory, MeasuredShape* measured) {
  if (memory == nullptr) return;
  MeasuredShape* best = nullptr;
  double best_misfit = 1;
  for (MeasuredShape& remembered : memory->shapes) {
    const double misfit = shapeMisfit(*measured, remembered);
    if (misfit <= best_misfit && (best == nullptr || misfit < best_misfit)) {
      best = &remembered;
      best_misfit = misfit;
    }
  }
  if (best == nullptr) {
    if (memory->shapes.size() < kMostShapes) memory->shapes.push_back(griddedShape(*measured));
    return;
  }
  // The remembered shape without its bits: its durations written over the measured ones, whose
  // lists are as long, take no allocation.
  std::vector<uint8_t> bits = std::move(measured->bits);
  std::vector<uint8_t> remembered_bits = std::move(best->bits);
  *measured = *best;
  best->bits = std::move(remembered_bits);
  measured->bits = std::move(bits);
}

}  // namespace burstlex
