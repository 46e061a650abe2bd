// The hex form of a code given in µs: a learned code's words, as the tool's records hold them.
#ifndef CAPTURE_HEX_FORM_H_
#define CAPTURE_HEX_FORM_H_

#include <cstdint>
#include <string>
#include <vector>

// Type 0000 (0001 for frequency 0, timed at 38 kHz), the carrier word nearest the frequency,
// the once and repeat counts, and each duration in carrier periods, rounded, from 1 to 0xFFFF.
// `durations`: the once part, then `repeatPairs` pairs of the repeat part.
std::vector<uint16_t> hexFormOf(int32_t frequencyHz, const std::vector<int32_t>& durations,
                                int32_t repeatPairs);

// The words as the hex form writes them: "%04X" each, joined by blanks.
std::string hexFormText(const std::vector<uint16_t>& words);

#endif  // CAPTURE_HEX_FORM_H_
