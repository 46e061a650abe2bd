// Test helper: random fields for a protocol, and what a decode of an encoded code must show.
#ifndef BURSTLEX_ENCODER_CASES_FOR_TEST_H_
#define BURSTLEX_ENCODER_CASES_FOR_TEST_H_

#include <cstdint>
#include <string>
#include <vector>

#include "burstlex/decode_loop_for_test.h"
#include "testing/signal_encoder.h"

namespace burstlex {

// A small deterministic generator for test cases.
struct CaseRandom {
  uint64_t state;
  uint32_t next();
  uint32_t upTo(uint32_t max) { return max == 0 ? 0 : next() % (max + 1); }
  double uniform(double lo, double hi);
};

const std::vector<signal_encoder::Shape>& allShapes();
const char* shapeName(signal_encoder::Shape shape);

// Fields within the protocol's ranges, avoiding the values that make another protocol
// (E = ~F of the -f16 variants, the start frame of NRC17).
signal_encoder::IrFields randomFields(const std::string& protocol, CaseRandom* rng);

// Whether the carrier alone tells this protocol from another with the same framing.
bool carrierSplitsFraming(const std::string& protocol);

// The name a decode must report for a code of this protocol laid out in this shape: a lone
// NEC frame is "NEC", a Pioneer frame without carrier is NEC2, RCA-38 without carrier is RCA.
std::string expectedProtocol(const std::string& protocol, signal_encoder::Shape shape,
                             bool no_carrier);

// Sets the name (and fields) a decode of a code held in this shape must report, from the
// protocol's own decode.
void expectShape(signal_encoder::Shape shape, bool no_carrier, Decoded* want);

// The decode that encoding `fields` must give, the protocol name aside.
Decoded expectedDecode(const std::string& protocol, const signal_encoder::IrFields& fields);

// The decode of a code held with a capture habit: its misc notes the half or the missing
// lead-in.
void noteHabit(signal_encoder::Habit habit, Decoded* want);

// The habits a capture may show (kNone included), and a random one: none half the time.
const std::vector<signal_encoder::Habit>& allHabits();
signal_encoder::Habit randomHabit(CaseRandom* rng);

// The most by which a learner that shortens marks shortens the protocol's: up to 200 µs, and
// less than half the shortest mark.
double shortenLimitUs(const std::string& protocol);

// Protocol, device, subdevice, obc, hex and misc equal.
bool sameDecode(const Decoded& got, const Decoded& want);
std::string describe(const Decoded& d);

// The jitter a capture of the protocol may show: 15%, but XMP (1%) and Nokia32 (5%), whose
// symbols differ by little, are read only from accurate captures.
double jitterLimit(const std::string& protocol);

// Random distortions within what the decoder must take: jitter up to its limit, skew up to 150 µs
// (in one code of four marks shortened instead, up to shortenLimitUs), any lead-out fault, carrier
// off by up to 3% (1.2% where the carrier splits the framing), and one code in ten without carrier.
signal_encoder::Distortion randomDistortion(const std::string& protocol, CaseRandom* rng);

}  // namespace burstlex

#endif  // BURSTLEX_ENCODER_CASES_FOR_TEST_H_
