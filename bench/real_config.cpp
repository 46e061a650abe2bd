// Composes the configurations of the real kind.
#include "bench/real_config.h"

#include <string>
#include <vector>

#include "bench/bench_codes.h"

namespace {

using signal_encoder::LearnedCode;
using signal_encoder::Shape;

// Six panels of 24 buttons give each device 144 buttons, besides its hard keys.
constexpr int kPanelsPerDevice = 6;
constexpr int kButtonsPerPanel = 24;
constexpr int kHardKeys = 8;

const char* const kKeyNames[] = {
    "Power", "Vol +", "Vol -", "Mute",  "Ch +", "Ch -", "1",     "2",    "3",   "4",
    "5",     "6",     "7",     "8",     "9",    "0",    "Menu",  "OK",   "Up",  "Down",
    "Left",  "Right", "Back",  "Guide", "Info", "Play", "Pause", "Stop", "Rec", "Input"};

// Protocols of a device's codes, as often as they are met: NEC1 most, then the rest.
const char* const kDeviceProtocols[] = {
    "NEC1",  "NEC1",      "NEC1",   "RC5", "NEC1",  "Sony12", "Panasonic", "RC6",
    "NECx1", "Samsung36", "Sony15", "JVC", "Denon", "Sharp",  "RC5x",      "Pioneer"};

// Of a real user's 312 learned codes, 197 were of known protocols, 93 pulse-width codes of
// power sockets, 19 pulse-position codes of a toy and 3 irregular captures: each learned code is
// of one of these kinds as often.
constexpr uint32_t kKindsOutOf = 312;
constexpr uint32_t kIrregular = 3;
constexpr uint32_t kSockets = 93;
constexpr uint32_t kToys = 19;

struct Random {
  uint32_t x;
  uint32_t next() {
    x = x * 1664525u + 1013904223u;
    return x >> 8;
  }
  // A number from 0 to n - 1; n must not be 0, as it is the divisor.
  uint32_t below(uint32_t n) { return next() % n; }
};

// The state handed through all the composing functions. The order of the draws from `rng` is part
// of the result: one draw more or less changes all that follows for the same seed. `seed` is
// counted separately and gives learned codes their own jitter or pattern.
struct Composer {
  ImageBuilder b;
  Random rng;
  uint32_t bytes = 0;  // estimated image size so far
  uint32_t seed = 1;
};

int storedCode(Composer& c, const std::string& name, const LearnedCode& code) {
  // Each duration is one word and the once part comes first, so 34 once pairs take the first 68
  // words and the repeat part takes the rest.
  const size_t once_words = 2 * static_cast<size_t>(code.once_pairs);
  const std::vector<uint16_t> once(code.words.begin(), code.words.begin() + once_words);
  const std::vector<uint16_t> repeat(code.words.begin() + once_words, code.words.end());
  // Every piece adds its estimated size, which decides when buildRealConfig stops. A code of 100
  // words named "Power" counts 14 + 200 + 6 = 220.
  c.bytes += static_cast<uint32_t>(14 + 2 * code.words.size() + name.size() + 1);
  const uint16_t type = code.frequency_hz == 0 ? 0x0001 : 0x0000;
  return c.b.irCode(name, type, code.carrier_word, once, repeat);
}

// The learned code of one button: mostly the device's protocol with its own function number, a
// held button (several frames), some single presses; else a power socket's code, a toy's or a
// long irregular capture, as often as kKindsOutOf says.
int learnedCode(Composer& c, const char* protocol, uint32_t device, uint32_t function,
                const std::string& name) {
  const uint32_t seed = ++c.seed;
  const uint32_t kind = c.rng.below(kKindsOutOf);
  if (kind < kIrregular) return storedCode(c, name, bench_codes::noiseCode(150, seed));
  if (kind < kIrregular + kSockets) {
    return storedCode(c, name, bench_codes::socketCode(26, 4 + c.rng.below(5), seed));
  }
  if (kind < kIrregular + kSockets + kToys) {
    return storedCode(c, name, bench_codes::toyCode(54 + 2 * c.rng.below(88), seed));
  }
  const signal_encoder::IrFields fields{device, 0, function, function & 1u, 0};
  LearnedCode code;
  const Shape shape = c.rng.below(4) == 0 ? Shape::kOnceAndRepeat : Shape::kManyCopies;
  if (!bench_codes::jitteredCode(protocol, fields, shape, seed, &code)) {
    code = bench_codes::framesInOncePart(protocol, fields, 3, seed);
  }
  return storedCode(c, name, code);
}

// A predefined code of the kinds found in real files.
int predefinedCode(Composer& c, const std::string& name, uint16_t value) {
  c.bytes += static_cast<uint32_t>(22 + name.size() + 1);
  const uint16_t low = value & 0xFF;
  switch (c.rng.below(3)) {
    case 0:
      return c.b.irCode(name, 0x5000, 0x0073, {}, {0x0005, low});
    case 1:
      return c.b.irCode(name, 0x900A, 0x006D, {},
                        {0x04FB, static_cast<uint16_t>(low << 8 | (0xFF - low))});
    default:
      return c.b.irCode(name, 0x6000, 0x0073, {}, {0x0000, low});
  }
}

// The list refers to codes already in the image by their numbers, so a code used by several
// buttons is stored, and its size counted, once.
int actionList(Composer& c, const std::vector<int>& codes) {
  std::vector<ActionEntry> actions;
  for (int code : codes) actions.push_back(irAction(code));
  c.bytes += static_cast<uint32_t>(4 + 8 * codes.size());
  return c.b.actionList(actions);
}

// One panel: buttons with codes of their own, one in ten a macro of earlier codes of the
// device, one in twenty-five a predefined code.
void composePanel(Composer& c, int device, int panel_index, const char* protocol,
                  uint32_t device_number, std::vector<int>* codes) {
  const int panel = c.b.panel(device, "Panel " + std::to_string(panel_index));
  const int frame = c.b.frame(panel);
  c.bytes += 60;
  for (int k = 0; k < kButtonsPerPanel; ++k) {
    const std::string name = kKeyNames[c.rng.below(sizeof kKeyNames / sizeof kKeyNames[0])];
    c.bytes += static_cast<uint32_t>(24 + name.size());
    std::vector<int> actions;
    // The size is tested first, so no number is drawn until the device has five codes. A macro
    // then takes three to six of them, possibly the same one twice, and adds none to `codes`.
    if (codes->size() > 4 && c.rng.below(10) == 0) {
      for (uint32_t a = 3 + c.rng.below(4); a > 0; --a) {
        actions.push_back((*codes)[c.rng.below(static_cast<uint32_t>(codes->size()))]);
      }
    } else {
      // Functions stay within 7 bits, so they repeat near the end of a device: button 8 of panel 5
      // is number 128 and gets function 0 again.
      const uint32_t function = static_cast<uint32_t>(panel_index * kButtonsPerPanel + k) & 0x7F;
      const int code = c.rng.below(25) == 0
                           ? predefinedCode(c, name, static_cast<uint16_t>(function))
                           : learnedCode(c, protocol, device_number, function, name);
      codes->push_back(code);
      actions.push_back(code);
    }
    c.b.button(frame, name, actionList(c, actions));
  }
}

// The list of codes belongs to one device, so macros and hard keys never reach into another. It is
// not empty when the hard keys draw from it, because the first buttons cannot be macros.
void composeDevice(Composer& c, int index) {
  // The share of a protocol is its number of entries: NEC1 has 4 of 16, so about a quarter of the
  // devices use it.
  const char* protocol =
      kDeviceProtocols[c.rng.below(sizeof kDeviceProtocols / sizeof kDeviceProtocols[0])];
  const uint32_t device_number = c.rng.below(32);
  const int device = c.b.device(static_cast<TopList>(index % 3),
                                std::string(protocol) + " device " + std::to_string(index));
  c.bytes += 120;
  std::vector<int> codes;
  for (int p = 0; p < kPanelsPerDevice; ++p) {
    composePanel(c, device, p, protocol, device_number, &codes);
  }
  for (int k = 0; k < kHardKeys; ++k) {
    c.b.keySlot(device, k,
                actionList(c, {codes[c.rng.below(static_cast<uint32_t>(codes.size()))]}));
  }
}

}  // namespace

BuiltImage buildRealConfig(uint32_t bytes, uint32_t seed) {
  Composer c;
  c.rng.x = seed;
  // Seeds of neighbouring images start 100000 apart, so their codes differ too: the first learned
  // code gets 100001 for seed 1 and 200001 for seed 2.
  c.seed = seed * 100000u;
  // The size is tested between devices only, so the last one is always completed and the estimate
  // may pass `bytes` by nearly a whole device; 0 bytes give no device.
  for (int d = 0; c.bytes < bytes; ++d) composeDevice(c, d);
  return c.b.build();
}
