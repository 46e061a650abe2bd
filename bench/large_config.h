// A large configuration for measuring the whole run: many devices, panels and
// buttons, each button holding IR codes of the predefined and unknown kinds.
#ifndef BENCH_LARGE_CONFIG_H_
#define BENCH_LARGE_CONFIG_H_

#include <cstdint>

#include "testing/image_builder.h"

// An image with `codes` IR codes, one per action, in lists of up to four.
BuiltImage buildLargeConfig(uint32_t codes);

#endif  // BENCH_LARGE_CONFIG_H_
