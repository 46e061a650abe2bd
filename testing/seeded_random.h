// A deterministic generator for test inputs (splitmix64): the same sequence on every platform
// and compiler, so that a seed names one input for good.
#ifndef TESTING_SEEDED_RANDOM_H_
#define TESTING_SEEDED_RANDOM_H_

#include <cstdint>

struct SeededRandom {
  uint64_t state;

  uint64_t next() {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }

  // Uniform in [lo, hi), from the top 53 bits.
  double uniform(double lo, double hi) {
    return lo + (hi - lo) * static_cast<double>(next() >> 11) / 9007199254740992.0;
  }

  // Uniform in [0, n); 0 where n is 0 or less.
  template <typename Count>
  Count below(Count n) {
    return n <= 0 ? 0 : static_cast<Count>(next() % static_cast<uint64_t>(n));
  }
};

#endif  // TESTING_SEEDED_RANDOM_H_
