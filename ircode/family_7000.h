// Type 0x7000 predefined codes: Thomson, RECS80, or the generic compact row.
#ifndef IRCODE_FAMILY_7000_H_
#define IRCODE_FAMILY_7000_H_

#include <cstdint>

#include "config/walk_state.h"

// Always writes exactly one row.
void interpret7000(WalkState& walk, uint32_t n, uint32_t data);

#endif  // IRCODE_FAMILY_7000_H_
