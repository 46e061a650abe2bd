// Learned codes (types 0x0000 and 0x0001): carrier and bursts to the decoder,
// one row per decode.
#ifndef LEARNED_LEARNED_CODE_H_
#define LEARNED_LEARNED_CODE_H_

#include <cstdint>

#include "config/walk_state.h"

void decodeLearnedCode(WalkState& walk, uint16_t type, uint16_t carrier, uint16_t once,
                       uint16_t repeat, uint32_t data);

#endif  // LEARNED_LEARNED_CODE_H_
