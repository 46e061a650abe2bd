// Type 0x8000 predefined codes. Not interpreted yet: the record gets its hex
// fallback row.
#include "ircode/device_type.h"

void interpretDeviceType(WalkState&, uint32_t, uint32_t) {}
