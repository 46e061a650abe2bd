// Configurations of the kind users have: devices with panels of buttons, nearly all of them
// learned codes with capture jitter and several frames each, a device's codes sharing one
// protocol, a few predefined codes, long irregular captures, and macros and hard keys that
// reuse the codes of other buttons.
#ifndef BENCH_REAL_CONFIG_H_
#define BENCH_REAL_CONFIG_H_

#include <cstdint>

#include "testing/image_builder.h"

// An image of about `bytes` bytes (a few percent over), the same for the same seed.
BuiltImage buildRealConfig(uint32_t bytes, uint32_t seed = 1);

#endif  // BENCH_REAL_CONFIG_H_
