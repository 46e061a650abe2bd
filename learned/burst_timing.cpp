// Carrier frequency and burst durations of a learned code.
#include "learned/burst_timing.h"

double carrierPeriodUs(uint16_t carrier) {
  return carrier * kCarrierUnitUs;
}

double carrierFrequencyKhz(uint16_t type, double periodUs) {
  return type == kLearnedWithoutCarrier ? 0.0 : 1000.0 / periodUs;
}

// Where the loader picks a function's variant for the processor it runs on (ELF on x86-64),
// the durations are also compiled for AVX2, which converts and multiplies four at a time
// instead of two; the results are the same on either. GCC only: clang 14 defines no symbol
// of that name for the callers in other files to link to.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && defined(__ELF__)
__attribute__((target_clones("avx2", "default")))
#endif
void readBurstDurations(const ConfigImage& image, uint32_t data, uint32_t count, double periodUs,
                        int32_t* out) {
  // 0xFFFF * 0xFFFF * 0.241246 stays below 2^31: every duration fits.
  if (count == 0) return;
  if (data <= image.length && uint64_t{count} * 2 <= image.length - data) {
    // All words inside the file: read them without a check each.
    const uint8_t* word = image.bytes + data;
    for (int32_t* const end = out + count; out != end; ++out, word += 2) {
      *out = static_cast<int32_t>(((unsigned{word[0]} << 8) | word[1]) * periodUs);
    }
    return;
  }
  for (uint32_t i = 0; i < count; ++i) {
    out[i] = static_cast<int32_t>(be16At(image, data + 2 * i) * periodUs);
  }
}

std::vector<int32_t> burstDurations(const ConfigImage& image, uint32_t data, uint32_t count,
                                    double periodUs) {
  std::vector<int32_t> durations(count);
  readBurstDurations(image, data, count, periodUs, durations.data());
  return durations;
}
