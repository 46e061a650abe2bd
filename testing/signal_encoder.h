// Makes learned IR codes from protocol fields, for tests and benchmarks: what a remote sends
// for a button, laid out in once and repeat parts the way learning hardware stores it, with
// the distortions of real captures. Written from the IRP descriptions of the protocols.
#ifndef TESTING_SIGNAL_ENCODER_H_
#define TESTING_SIGNAL_ENCODER_H_

#include <cstdint>
#include <string>
#include <vector>

namespace signal_encoder {

// The fields of a protocol. `extra` is the protocol's one further field (E of NEC1-f16 and
// Samsung36, X of Panasonic2 and Nokia32, O of XMP, the maker code M * 256 + N of Kaseikyo);
// fields a protocol lacks are ignored.
struct IrFields {
  uint32_t device = 0;     // D
  uint32_t subdevice = 0;  // S
  uint32_t function = 0;   // F
  uint32_t toggle = 0;     // T
  uint32_t extra = 0;      // E or X
};

// The largest value of each field; 0 where the protocol lacks the field (or, for the toggle,
// where it has none). Every value from 0 (the device from `device_min`) up to the limit is
// valid.
struct FieldLimits {
  uint32_t device_min = 0;  // Zenith: D, the number of function bits, is 5 to 8
  uint32_t device = 0;
  uint32_t subdevice = 0;
  uint32_t function = 0;
  uint32_t toggle = 0;
  uint32_t extra = 0;
  bool has_device = false;
  bool has_subdevice = false;
  bool has_function = false;
};

// How the frames are laid out in the once part and the repeat part. F is the first frame the
// remote sends, R what it sends while the button is held (a ditto, or F again).
enum class Shape {
  kSingleFrame,       // once: F (and an end frame, if the protocol has one); no repeat part
  kOnceAndRepeat,     // once: F; repeat: R
  kRepeatOnly,        // no once part; repeat: F, followed by R when R alone carries no fields
  kManyCopies,        // once: F R R R; repeat: R R
  kSplitFrame,        // F R cut inside F: the once part holds F's start, the repeat part the rest
  kHalfCaught,        // a dozen frames in the once part, the first one caught half-way
  kRotated,           // once: F's lead-in pair; repeat: the rest of R, then R's lead-in pair
  kRepeatFramesOnly,  // no once part; repeat: R (only where R carries all the fields)
};

enum class LeadOut { kKeep, kCut, kStretch, kMissing };

// What learning hardware does to a signal.
struct Distortion {
  double jitter = 0;                  // each duration off by up to this share (0.15: ±15%)
  double skew_us = 0;                 // marks lengthened, spaces shortened by this many µs
                                      // (negative: marks shortened, spaces lengthened)
  LeadOut lead_out = LeadOut::kKeep;  // the last gap of each part
  double carrier_offset = 0;          // share by which the carrier is off (0.02: 2% high)
  bool no_carrier = false;            // learned without carrier: frequency 0 is reported
  // Every mark this long (±10%), the space after it taking up the rest of its period, as
  // learners that keep only the start of each mark store it; 0: marks as sent.
  double every_mark_us = 0;
};

// A fault put into every frame that carries fields, for codes that must not decode.
enum class Damage {
  kNone,
  kDropBit,           // one bit of the frame not sent
  kExtraBit,          // one bit sent twice
  kFlipRedundantBit,  // one bit of a complement, check field or constant inverted
  kWrongLeadIn,       // the lead-in mark and space at 55% of their length
};

// How some learners hold the frames of some protocols.
enum class Habit {
  kNone,
  kFirstHalf,   // of a frame sent as two halves, each ending in a gap (Denon's): the first only
  kSecondHalf,  // the second only
  kNoLeadIn,    // frames without the lead-in, where the repeat frame is the frame without it
};

struct EncodeOptions {
  Shape shape = Shape::kOnceAndRepeat;
  Distortion distortion;
  Habit habit = Habit::kNone;
  Damage damage = Damage::kNone;
  uint32_t seed = 1;  // picks jitter, skew share, cut points and the damaged bit
};

// A learned code as it is stored and as the decoder is given it.
struct LearnedCode {
  uint16_t carrier_word = 0;    // carrier period in units of 0.241246 µs
  std::vector<uint16_t> words;  // burst words (durations in carrier periods), once first
  int32_t once_pairs = 0;
  int32_t repeat_pairs = 0;
  std::vector<int32_t> durations;  // the words in µs, truncated, as the tool computes them
  int32_t frequency_hz = 0;        // as the tool passes it; 0 for a code without carrier
};

constexpr double kCarrierUnitUs = 0.241246;  // µs per unit of the carrier word

// Names of the protocols the encoder knows, in the order of the protocol list.
const std::vector<std::string>& protocolNames();

// The field ranges of a protocol; false for an unknown name.
bool fieldLimits(const std::string& protocol, FieldLimits* limits);

// Nominal carrier of a protocol in Hz; 0 for an unknown name.
double nominalCarrierHz(const std::string& protocol);

// The shortest mark the protocol sends, in µs; 0 for an unknown name.
double shortestMarkUs(const std::string& protocol);

// Encodes one button press. False for an unknown protocol, a shape the protocol cannot take
// (kRotated and kRepeatFramesOnly need a repeat frame that carries the fields), a damage it
// cannot take (no lead-in, no redundant bit) or a habit it does not have (no halves, no repeat
// frame that is the frame without its lead-in; a wrong lead-in is not left out). Field values
// are masked to their widths.
bool encodeLearnedCode(const std::string& protocol, const IrFields& fields,
                       const EncodeOptions& options, LearnedCode* code);

// A learned code from durations in µs (mark first, even counts) at a carrier in Hz (0: none,
// stored with the 38 kHz carrier word).
LearnedCode learnedCodeFromDurations(const std::vector<double>& once_us,
                                     const std::vector<double>& repeat_us, double carrier_hz);

}  // namespace signal_encoder

#endif  // TESTING_SIGNAL_ENCODER_H_
