// NEC and Pioneer predefined codes. Not interpreted yet: the record gets its
// hex fallback row.
#include "ircode/nec_pioneer.h"

void interpretNecWords(WalkState&, const char*, uint32_t, uint32_t) {}
void interpretNecBytes(WalkState&, const char*, uint32_t, uint32_t) {}
void interpretPioneer(WalkState&, uint32_t, uint32_t) {}
