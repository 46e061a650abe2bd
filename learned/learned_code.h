// Learned codes (types 0x0000 and 0x0001): carrier and bursts to the decoder,
// one row per decode.
#ifndef LEARNED_LEARNED_CODE_H_
#define LEARNED_LEARNED_CODE_H_

#include <cstdint>

#include "config/walk_state.h"

// Hands the code's bursts to the walk's decoder and writes one row per decode,
// at most twenty, with Freq, Once and Rept set for those rows only. A code with
// carrier word 0 or fewer than four pairs, or one that nothing decodes, gets no
// row here and leaves Protocol unset; so does every code when there is no
// decoder. After a decode, Protocol holds the last decode's protocol.
void decodeLearnedCode(WalkState& walk, uint16_t type, uint16_t carrier, uint16_t once,
                       uint16_t repeat, uint32_t data);

#endif  // LEARNED_LEARNED_CODE_H_
