// Learned codes. Not decoded yet: the record gets its hex fallback row.
#include "learned/learned_code.h"

void decodeLearnedCode(WalkState&, uint16_t, uint16_t, uint16_t, uint16_t, uint32_t) {}
