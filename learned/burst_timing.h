// A learned code's carrier word and burst words in the units the decoder takes:
// the carrier frequency in kHz and the burst durations in microseconds.
#ifndef LEARNED_BURST_TIMING_H_
#define LEARNED_BURST_TIMING_H_

#include <cstdint>
#include <vector>

#include "image/image.h"

// Learned-code type words: with carrier, and without (frequency 0).
constexpr uint16_t kLearnedWithCarrier = 0x0000;
constexpr uint16_t kLearnedWithoutCarrier = 0x0001;

// One unit of the carrier word and of each burst word, in microseconds.
constexpr double kCarrierUnitUs = 0.241246;

// The carrier period in microseconds: carrier word * 0.241246.
double carrierPeriodUs(uint16_t carrier);

// 1000 / period for codes with carrier; 0 for type 0x0001.
double carrierFrequencyKhz(uint16_t type, double periodUs);

// The `count` burst words from image offset `data` on, each times the period,
// truncated toward zero, written to `out` (room for `count`). Words at or past
// the end of the file read as 0, as every read of the image does.
void readBurstDurations(const ConfigImage& image, uint32_t data, uint32_t count, double periodUs,
                        int32_t* out);

// The same in a vector of their own.
std::vector<int32_t> burstDurations(const ConfigImage& image, uint32_t data, uint32_t count,
                                    double periodUs);

#endif  // LEARNED_BURST_TIMING_H_
