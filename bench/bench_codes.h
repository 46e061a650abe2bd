// Learned codes for the benchmarks, as learning hardware stores them: protocol codes with
// capture jitter, codes of several frames, regular codes of no known protocol, and noise.
#ifndef BENCH_BENCH_CODES_H_
#define BENCH_BENCH_CODES_H_

#include <cstdint>

#include "testing/signal_encoder.h"

namespace bench_codes {

// An encoded code with the jitter and skew of a typical capture (8%, 80 µs); false when the
// protocol cannot take the shape.
bool jitteredCode(const char* protocol, const signal_encoder::IrFields& fields,
                  signal_encoder::Shape shape, uint32_t seed, signal_encoder::LearnedCode* code);

// `frames` copies of the protocol's first frame, each with its own jitter, in the once part.
signal_encoder::LearnedCode framesInOncePart(const char* protocol,
                                             const signal_encoder::IrFields& fields, int frames,
                                             uint32_t seed);

// A regular pulse-distance code that no protocol of the table describes (an air conditioner's
// long frame): a 3000/3000 µs lead-in, `bits` bits of 500 µs units, sent `frames` times.
signal_encoder::LearnedCode unknownRegularCode(int bits, int frames, uint32_t seed);

// A power socket's pulse-width code of `bits` bits (350/1050 µs for a 0, 1050/350 for a 1, a
// closing 350 µs mark and a 10.5 ms gap), sent `frames` times; no protocol of the table.
signal_encoder::LearnedCode socketCode(int bits, int frames, uint32_t seed);

// A toy's pulse-position code of `bits` bits (two a symbol: a 300 µs mark and a space of one
// to four 300 µs steps) after a 1800/900 µs lead-in, sent twice; no protocol of the table.
signal_encoder::LearnedCode toyCode(int bits, uint32_t seed);

// `pairs` pairs of random durations between 100 and 20100 µs, half in each part.
signal_encoder::LearnedCode noiseCode(int pairs, uint32_t seed);

}  // namespace bench_codes

#endif  // BENCH_BENCH_CODES_H_
