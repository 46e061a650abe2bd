// NEC and Pioneer predefined codes: a function byte followed by its complement.
#ifndef IRCODE_NEC_PIONEER_H_
#define IRCODE_NEC_PIONEER_H_

#include <cstdint>

#include "config/walk_state.h"

// Type 0x9000: device, sub-device, function and its complement as 16-bit words.
void interpretNecWords(WalkState& walk, const char* protocol, uint32_t n, uint32_t data);
// Types 0x900A and 0x900B: the same four values as bytes.
void interpretNecBytes(WalkState& walk, const char* protocol, uint32_t n, uint32_t data);
// Type 0x900E: two groups of four bytes, two rows.
void interpretPioneer(WalkState& walk, uint32_t n, uint32_t data);

#endif  // IRCODE_NEC_PIONEER_H_
