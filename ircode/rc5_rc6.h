// RC5, RC5x and RC6 predefined codes: the first data words hold the numbers.
#ifndef IRCODE_RC5_RC6_H_
#define IRCODE_RC5_RC6_H_

#include <cstdint>

#include "config/walk_state.h"

// Each takes the pair count n and the data position; each writes one row or
// accepts nothing (and sets no slot).
void interpretRc5(WalkState& walk, uint32_t n, uint32_t data);
void interpretRc5x(WalkState& walk, uint32_t n, uint32_t data);
void interpretRc6(WalkState& walk, uint32_t n, uint32_t data);

#endif  // IRCODE_RC5_RC6_H_
