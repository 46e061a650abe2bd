// The top of the walk: the header flags and the three top-level device lists.
#ifndef WALK_DEVICE_WALK_H_
#define WALK_DEVICE_WALK_H_

#include <cstdint>

#include "walk/walk_state.h"

// Walks the chain of devices whose first pointer lies at `listPointer`.
void walkDeviceList(WalkState& walk, uint32_t listPointer);

#endif  // WALK_DEVICE_WALK_H_
