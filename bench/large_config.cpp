// Composes the large benchmark configuration.
#include "bench/large_config.h"

#include <string>

namespace {

// A full device holds 20 * 50 * 4 = 4000 codes, so a million codes take 250 devices.
constexpr int kButtonsPerPanel = 50;
constexpr int kPanelsPerDevice = 20;
constexpr int kActionsPerButton = 4;

// Codes of the kinds found in real files, cycled through.
int someCode(ImageBuilder& b, uint32_t i) {
  const std::string name = "Function " + std::to_string(i % 1000);
  const uint16_t low = static_cast<uint16_t>(i & 0xFF);
  switch (i % 6) {
    case 0:
      return b.irCode(name, 0x5000, 0x0073, {}, {0x0005, low});
    case 1:
      // The low byte is followed by its complement: 0x12 gives the word 0x12ED.
      return b.irCode(name, 0x900A, 0x006D, {},
                      {0x04FB, static_cast<uint16_t>(low << 8 | (0xFF - low))});
    case 2:
      return b.irCode(name, 0x6000, 0x0073, {}, {0x0000, low});
    case 3:
      return b.irCode(name, 0x8000, 0x0073, {}, {0x000D, 0x0004, low, 0x0000});
    case 4:
      return b.irCode(name, 0x7000, 0x0073, {}, {0x0005, 0x0002, 0x0001, low});
    default:
      return b.irCode(name, 0x4711, 0x0073, {0x0001, 0x0002}, {0x0003, low});
  }
}

}  // namespace

// Each loop tests `made` again, so the image gets exactly `codes` codes and no device, panel or
// button is left empty. Five codes give one button with four actions and one with a single action;
// zero codes give no device at all.
BuiltImage buildLargeConfig(uint32_t codes) {
  ImageBuilder b;
  uint32_t made = 0;
  for (int d = 0; made < codes; ++d) {
    const int device = b.device(static_cast<TopList>(d % 3), "Device " + std::to_string(d));
    for (int p = 0; p < kPanelsPerDevice && made < codes; ++p) {
      const int panel = b.panel(device, "Panel " + std::to_string(p));
      const int frame = b.frame(panel);
      for (int k = 0; k < kButtonsPerPanel && made < codes; ++k) {
        std::vector<ActionEntry> actions;
        for (int a = 0; a < kActionsPerButton && made < codes; ++a) {
          // The running count also selects the code's kind and name, so the image depends on
          // `codes` alone.
          actions.push_back(irAction(someCode(b, made++)));
        }
        b.button(frame, "Button " + std::to_string(k), b.actionList(actions));
      }
    }
  }
  return b.build();
}
