// The demo's predefined codes (types 0x5000 to 0x900E), one button each; the
// data words hold the code's numbers, not burst timings.
#include "examples/demo_predefined.h"

#include <cstdint>
#include <vector>

namespace {

struct DemoCode {
  const char* button;
  uint16_t type;
  uint16_t carrier;
  std::vector<uint16_t> words;  // all sent as repeat pairs
};

const DemoCode kDemoCodes[] = {
    {"RC5 Power", 0x5000, 0x0073, {0, 12}},
    {"RC5x Menu", 0x5001, 0x0073, {16, 5, 48, 0}},
    {"RC6 Guide", 0x6000, 0x0073, {4, 204}},
    {"NEC1 Input", 0x900A, 0x006D, {0x04FB, 0x08F7}},
    {"NEC1 Volume", 0x9000, 0x006D, {4, 7, 0x12, 0xED}},
    {"NEC2 Mute", 0x900B, 0x006D, {0x0040, 0x12ED}},
    {"Pioneer Play", 0x900E, 0x0068, {0xA05F, 0x08F7, 0xA15F, 0x40BF}},
    {"Thomson Stop", 0x7000, 0x0073, {12, 14, 16, 3, 4, 4, 3, 28, 3, 3, 3, 4, 4, 4, 4, 9}},
    {"RECS80 Radio", 0x7000, 0x0073, {11, 13, 16, 22, 26, 2, 3, 2, 3, 3, 3, 3, 2, 2, 7, 0}},
    {"7000 compact", 0x7000, 0x0073, {5, 4, 1, 0x10, 2, 0x1C}},
    {"Device TV", 0x8000, 0x0000, {13, 4, 21, 0}},
    {"Device 16", 0x8000, 0x0000, {16, 1, 2, 0, 0, 0}},
};

}  // namespace

void addPredefinedCodes(ImageBuilder& b, int device) {
  const int panel = b.panel(device, "Predefined");
  for (const DemoCode& code : kDemoCodes) {
    const int ir = b.irCode(code.button, code.type, code.carrier, {}, code.words);
    b.button(panel, code.button, b.actionList({irAction(ir)}));
  }
}
