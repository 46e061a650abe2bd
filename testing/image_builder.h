// Builds configuration images for tests: devices, panels, frames, buttons,
// action lists and IR code records composed by name, offsets computed on
// build. Damage the built bytes afterwards with the small setters.
#ifndef TESTING_IMAGE_BUILDER_H_
#define TESTING_IMAGE_BUILDER_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A text to store; nullopt stores a zero text pointer.
using Text = std::optional<std::string>;

// The three top-level device lists, by the pointer that heads them.
enum class TopList { H, Middle, M };

struct IrCodeParts {
  Text name;
  uint16_t type = 0;
  uint16_t carrier = 0;
  std::vector<uint16_t> once;         // burst words of the once pairs, two per pair
  std::vector<uint16_t> repeat;       // burst words of the repeat pairs
  uint16_t extension[3] = {0, 0, 0};  // stored only with header flag 0x40000
};

// An action: an IR code action (type 1, first word 0) pointing at a code
// built here, or raw words.
struct ActionEntry {
  uint8_t type = 1;
  uint32_t first = 0;
  int code = -1;  // a node id; -1: use `second` as it stands
  uint32_t second = 0;
};

struct BuiltImage {
  std::vector<uint8_t> bytes;
  void setByte(uint32_t offset, uint8_t value);
  void setBe16(uint32_t offset, uint16_t value);
  void setBe32(uint32_t offset, uint32_t value);
  void truncateTo(uint32_t length);
};

struct ImageBuilder {
  explicit ImageBuilder(uint32_t headerFlags = 0);

  // Every call answers a node id; offsets are known after build().
  int device(TopList list, Text name);
  int irCode(const IrCodeParts& parts);
  int irCode(Text name, uint16_t type, uint16_t carrier, std::vector<uint16_t> once,
             std::vector<uint16_t> repeat);
  int actionList(std::vector<ActionEntry> actions);
  int panel(int device, Text name);
  int frame(int parent);  // a frame child of a panel or frame
  int button(int parent, Text name, int actionList = -1);
  // A child entry of any type pointing at `target` (a node id, or -1 for `raw`).
  void child(int parent, uint8_t type, int target, uint32_t raw = 0);

  // Key slot `index` (0 is the slot at record offset 16) holds `actionList`.
  void keySlot(int device, int index, int actionList);
  // The text behind the key-name pointer of slot `index`, where the layout has one.
  void keyName(int device, int index, Text name);

  BuiltImage build();
  uint32_t offsetOf(int node) const;  // after build()

  struct Child {
    uint8_t type;
    int target;
    uint32_t raw;
  };
  struct Node {
    int kind;
    Text name;
    std::vector<Child> children;                 // panels and frames
    std::vector<ActionEntry> actions;            // action lists
    IrCodeParts code;                            // IR codes
    int actionList = -1;                         // buttons
    std::vector<int> panels;                     // devices
    std::vector<std::pair<int, int>> keySlots;   // devices: slot index, list
    std::vector<std::pair<int, Text>> keyNames;  // devices: slot index, name
  };

  uint32_t headerFlags;
  std::vector<Node> nodes;
  std::vector<int> lists[3];
  std::vector<uint32_t> offsets;
};

// Action helpers.
inline ActionEntry irAction(int code) {
  return ActionEntry{1, 0, code, 0};
}
inline ActionEntry rawAction(uint8_t type, uint32_t first, uint32_t second) {
  return ActionEntry{type, first, -1, second};
}

#endif  // TESTING_IMAGE_BUILDER_H_
