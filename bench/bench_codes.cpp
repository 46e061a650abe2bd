// Learned codes for the benchmarks.
#include "bench/bench_codes.h"

#include <vector>

namespace bench_codes {

namespace {

using signal_encoder::EncodeOptions;
using signal_encoder::LearnedCode;

// A small deterministic generator (the same on every platform).
struct Lcg {
  uint32_t x;
  uint32_t next() {
    // Unsigned arithmetic wraps at 2^32, so a seed fixes the whole sequence. The shift drops the
    // low bits, which repeat soonest in such a generator.
    x = x * 1664525u + 1013904223u;
    return x >> 8;
  }
  // The remainder runs from 0 to 2000, so the factor stays within 1 ± spread: with spread 0.08, a
  // remainder of 500 gives 0.96.
  double share(double spread) { return 1.0 + spread * ((next() % 2001) / 1000.0 - 1.0); }
};

// The signed µs of a code's durations, marks positive, from index `from` to `to`.
std::vector<double> signedUs(const LearnedCode& code, size_t from, size_t to) {
  std::vector<double> us;
  for (size_t i = from; i < to; ++i) {
    const double d = static_cast<double>(code.durations[i]);
    us.push_back(i % 2 == 0 ? d : -d);
  }
  return us;
}

// Splits signed durations into halves of whole pairs, the larger half in the repeat part.
LearnedCode inTwoParts(const std::vector<double>& us, double carrier_hz) {
  const size_t pairs = us.size() / 2;
  // A count of durations, kept even so that the repeat part begins with a mark: 5 pairs give 4
  // durations here and 6 in the rest.
  const size_t once = 2 * (pairs / 2);
  const std::vector<double> first(us.begin(), us.begin() + static_cast<long>(once));
  const std::vector<double> rest(us.begin() + static_cast<long>(once), us.end());
  return signal_encoder::learnedCodeFromDurations(first, rest, carrier_hz);
}

}  // namespace

bool jitteredCode(const char* protocol, const signal_encoder::IrFields& fields,
                  signal_encoder::Shape shape, uint32_t seed, LearnedCode* code) {
  EncodeOptions options;
  options.shape = shape;
  options.distortion.jitter = 0.08;
  options.distortion.skew_us = 80;
  options.seed = seed;
  return signal_encoder::encodeLearnedCode(protocol, fields, options, code);
}

LearnedCode framesInOncePart(const char* protocol, const signal_encoder::IrFields& fields,
                             int frames, uint32_t seed) {
  std::vector<double> us;
  double carrier_hz = 0;
  for (int i = 0; i < frames; ++i) {
    LearnedCode one;
    jitteredCode(protocol, fields, signal_encoder::Shape::kSingleFrame,
                 seed + static_cast<uint32_t>(i), &one);
    const std::vector<double> frame = signedUs(one, 0, one.durations.size());
    us.insert(us.end(), frame.begin(), frame.end());
    carrier_hz = one.frequency_hz;
  }
  return signal_encoder::learnedCodeFromDurations(us, {}, carrier_hz);
}

LearnedCode unknownRegularCode(int bits, int frames, uint32_t seed) {
  constexpr double kUnit = 500;
  Lcg rng{seed};
  // Drawn once, ahead of the frames, so that they carry the same bits and differ only in jitter.
  const uint32_t pattern = rng.next();
  std::vector<double> us;
  for (int f = 0; f < frames; ++f) {
    // The 60 is added after the sign, so it lengthens marks and shortens spaces: 3060 and 2940 µs
    // without jitter.
    us.push_back(3000 * rng.share(0.05) + 60);
    us.push_back(-3000 * rng.share(0.05) + 60);
    for (int b = 0; b < bits; ++b) {
      // The pattern has 24 bits; longer codes reuse it, inverted in every second group: bit 24 is
      // the opposite of bit 0, bit 48 equals it.
      const bool one = ((pattern >> (b % 24)) ^ static_cast<uint32_t>(b / 24)) & 1u;
      us.push_back(kUnit * rng.share(0.08) + 60);
      us.push_back(-(one ? 3 : 1) * kUnit * rng.share(0.08) + 60);
    }
    us.push_back(kUnit * rng.share(0.08) + 60);
    us.push_back(-20000);
  }
  // A frame is bits + 2 pairs, so two frames split exactly between them, while a single frame is
  // cut inside.
  return inTwoParts(us, 38000);
}

LearnedCode socketCode(int bits, int frames, uint32_t seed) {
  Lcg rng{seed};
  const uint32_t pattern = rng.next();
  std::vector<double> us;
  for (int f = 0; f < frames; ++f) {
    for (int b = 0; b < bits; ++b) {
      const bool one = (pattern >> (b % 24)) & 1u;
      // Either bit lasts 1400 µs before jitter, as the 40 only moves time from space to mark:
      // 1090/310 for a 1, 390/1010 for a 0.
      us.push_back((one ? 1050 : 350) * rng.share(0.06) + 40);
      us.push_back(-(one ? 350 : 1050) * rng.share(0.06) + 40);
    }
    us.push_back(350 * rng.share(0.06) + 40);
    us.push_back(-10500);
  }
  return inTwoParts(us, 38000);
}

LearnedCode toyCode(int bits, uint32_t seed) {
  Lcg rng{seed};
  std::vector<double> us;
  for (int f = 0; f < 2; ++f) {
    // Restarted from the seed in each frame, so both frames hold the same symbols while `rng` runs
    // on and varies the jitter.
    Lcg pattern{seed};
    us.push_back(1800 * rng.share(0.05) + 50);
    us.push_back(-900 * rng.share(0.05) + 50);
    // Takes whole symbols only: with 5 bits the loop runs for b = 0 and 2, and the last bit is
    // dropped.
    for (int b = 0; b + 1 < bits; b += 2) {
      const uint32_t symbol = pattern.next() % 4;
      us.push_back(300 * rng.share(0.06) + 50);
      // The factor must be a double: an int -300 times the unsigned symbol would wrap to a huge
      // positive number. Symbol 2 gives -850 without jitter.
      us.push_back(-300.0 * (1 + symbol) * rng.share(0.04) + 50);
    }
    us.push_back(300 * rng.share(0.06) + 50);
    us.push_back(-20000);
  }
  return inTwoParts(us, 38000);
}

LearnedCode noiseCode(int pairs, uint32_t seed) {
  Lcg rng{seed};
  std::vector<double> us;
  for (int i = 0; i < 2 * pairs; ++i) {
    const double d = 100.0 + rng.next() % 20000;
    us.push_back(i % 2 == 0 ? d : -d);
  }
  return inTwoParts(us, 38400);
}

}  // namespace bench_codes
