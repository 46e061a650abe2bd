// Carrier frequency and burst durations of a learned code.
#include "learned/burst_timing.h"

double carrierPeriodUs(uint16_t carrier) {
  return carrier * kCarrierUnitUs;
}

double carrierFrequencyKhz(uint16_t type, double periodUs) {
  return type == kLearnedWithoutCarrier ? 0.0 : 1000.0 / periodUs;
}

std::vector<int32_t> burstDurations(const ConfigImage& image, uint32_t data, uint32_t count,
                                    double periodUs) {
  std::vector<int32_t> durations(count);
  // 0xFFFF * 0xFFFF * 0.241246 stays below 2^31: every duration fits.
  for (uint32_t i = 0; i < count; ++i) {
    durations[i] = static_cast<int32_t>(be16At(image, data + 2 * i) * periodUs);
  }
  return durations;
}
