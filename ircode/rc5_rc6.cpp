// RC5, RC5x and RC6 predefined codes. Not interpreted yet: the record gets its
// hex fallback row.
#include "ircode/rc5_rc6.h"

void interpretRc5(WalkState&, uint32_t, uint32_t) {}
void interpretRc5x(WalkState&, uint32_t, uint32_t) {}
void interpretRc6(WalkState&, uint32_t, uint32_t) {}
