// Type 0x7000 predefined codes. Not interpreted yet: the record gets its hex
// fallback row.
#include "ircode/family_7000.h"

void interpret7000(WalkState&, uint32_t, uint32_t) {}
