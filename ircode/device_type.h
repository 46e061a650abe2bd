// Type 0x8000 predefined codes: a device type, a device number and a function.
#ifndef IRCODE_DEVICE_TYPE_H_
#define IRCODE_DEVICE_TYPE_H_

#include <cstdint>

#include "config/walk_state.h"

void interpretDeviceType(WalkState& walk, uint32_t n, uint32_t data);

#endif  // IRCODE_DEVICE_TYPE_H_
