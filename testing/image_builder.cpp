// Lays out a configuration image from the nodes composed by name.
#include "testing/image_builder.h"

#include <stdexcept>

#include "image/header.h"

namespace {

// Nodes are collected first and turned into bytes only by build(), which makes two passes over
// them. The first gives each record an offset in the order of creation; the second writes the
// fields and appends the texts behind the records. A node id is an index into `nodes`, so links
// stay valid while that vector grows, and a record may point at one that lies before or after it.
// The header flags pick the record sizes and field positions in both passes, so they must not
// change between composing and building.
enum Kind { kDevice, kPanel, kFrame, kButton, kActionList, kIrCode };

// Records start right behind the header, so the first node lies at offset 64 and no record has
// offset 0, which leaves 0 free to mean "no pointer".
constexpr uint32_t kHeaderSize = 64;
// Indexed by layout version. The first-panel pointer below fills the last four bytes of the device
// record: 60 + 4 = 64, 76 + 4 = 80, 92 + 4 = 96.
constexpr uint32_t kDeviceSize[3] = {64, 80, 96};
constexpr uint32_t kFirstPanelPointer[3] = {60, 76, 92};

// Record offset of the text pointer naming key slot `index`, or 0 for a fixed name.
uint32_t keyNamePointer(int version, int index) {
  // The two tables run in parallel: in version 1, slot 8 is found at position 2 and gives 68.
  // Positions marked -1 pair with pointers that the language sets to 0, so even an index of -1
  // answers 0.
  static const int kSlots[3][4] = {{1, 2, -1, -1}, {1, 2, 8, 9}, {1, 2, -1, -1}};
  static const uint32_t kPointers[3][4] = {{52, 56}, {60, 64, 68, 72}, {84, 88}};
  for (int i = 0; i < 4; ++i) {
    if (kSlots[version][i] == index) return kPointers[version][i];
  }
  return 0;
}

void put8(std::vector<uint8_t>& bytes, uint32_t offset, uint32_t value) {
  // at() throws std::out_of_range for an offset outside the image; the cast keeps the low eight
  // bits.
  bytes.at(offset) = static_cast<uint8_t>(value);
}
void put16(std::vector<uint8_t>& bytes, uint32_t offset, uint32_t value) {
  put8(bytes, offset, value >> 8);
  put8(bytes, offset + 1, value);
}
void put32(std::vector<uint8_t>& bytes, uint32_t offset, uint32_t value) {
  // The most significant half goes first, so 0x12345678 is stored as 12 34 56 78.
  put16(bytes, offset, value >> 16);
  put16(bytes, offset + 2, value & 0xFFFF);
}

}  // namespace

void BuiltImage::setByte(uint32_t offset, uint8_t value) {
  put8(bytes, offset, value);
}
void BuiltImage::setBe16(uint32_t offset, uint16_t value) {
  put16(bytes, offset, value);
}
void BuiltImage::setBe32(uint32_t offset, uint32_t value) {
  put32(bytes, offset, value);
}
void BuiltImage::truncateTo(uint32_t length) {
  // A length at or above the present size changes nothing; this never pads the image.
  if (length < bytes.size()) bytes.resize(length);
}

ImageBuilder::ImageBuilder(uint32_t flags) : headerFlags(flags) {}

int ImageBuilder::device(TopList list, Text name) {
  Node node{};
  node.kind = kDevice;
  node.name = std::move(name);
  nodes.push_back(std::move(node));
  const int id = static_cast<int>(nodes.size()) - 1;
  // The order of the calls becomes the order of the chain that build() links through the devices'
  // first words.
  lists[static_cast<int>(list)].push_back(id);
  return id;
}

int ImageBuilder::irCode(const IrCodeParts& parts) {
  // The record stores counts of pairs, so an odd number of words could not be described by them.
  if (parts.once.size() % 2 != 0 || parts.repeat.size() % 2 != 0) {
    throw std::invalid_argument("burst words come in pairs");
  }
  Node node{};
  node.kind = kIrCode;
  node.code = parts;
  nodes.push_back(std::move(node));
  return static_cast<int>(nodes.size()) - 1;
}

int ImageBuilder::irCode(Text name, uint16_t type, uint16_t carrier, std::vector<uint16_t> once,
                         std::vector<uint16_t> repeat) {
  IrCodeParts parts;
  parts.name = std::move(name);
  parts.type = type;
  parts.carrier = carrier;
  parts.once = std::move(once);
  parts.repeat = std::move(repeat);
  return irCode(parts);
}

int ImageBuilder::actionList(std::vector<ActionEntry> actions) {
  Node node{};
  node.kind = kActionList;
  node.actions = std::move(actions);
  nodes.push_back(std::move(node));
  return static_cast<int>(nodes.size()) - 1;
}

int ImageBuilder::panel(int dev, Text name) {
  Node node{};
  node.kind = kPanel;
  node.name = std::move(name);
  nodes.push_back(std::move(node));
  const int id = static_cast<int>(nodes.size()) - 1;
  // Panels are kept apart from child entries because build() chains them through their own first
  // words, starting from the device record.
  nodes.at(dev).panels.push_back(id);
  return id;
}

int ImageBuilder::frame(int parent) {
  Node node{};
  node.kind = kFrame;
  nodes.push_back(std::move(node));
  const int id = static_cast<int>(nodes.size()) - 1;
  // A frame is reached through an entry of type 0 in its parent; button() does the same with type
  // 1.
  child(parent, 0, id);
  return id;
}

int ImageBuilder::button(int parent, Text name, int list) {
  Node node{};
  node.kind = kButton;
  node.name = std::move(name);
  node.actionList = list;
  nodes.push_back(std::move(node));
  const int id = static_cast<int>(nodes.size()) - 1;
  child(parent, 1, id);
  return id;
}

void ImageBuilder::child(int parent, uint8_t type, int target, uint32_t raw) {
  // Only panels and frames have entries written for them, in the order added. The target is kept
  // as an id, since offsets do not exist yet.
  nodes.at(parent).children.push_back(Child{type, target, raw});
}

void ImageBuilder::keySlot(int dev, int index, int list) {
  nodes.at(dev).keySlots.emplace_back(index, list);
}

void ImageBuilder::keyName(int dev, int index, Text name) {
  // The answer depends on the layout: slot 8 can be named in version 1 but is refused in versions
  // 0 and 2.
  if (keyNamePointer(layoutVersionOf(headerFlags), index) == 0) {
    throw std::invalid_argument("this key slot has a fixed name in this layout");
  }
  nodes.at(dev).keyNames.emplace_back(index, std::move(name));
}

uint32_t ImageBuilder::offsetOf(int node) const {
  // Throws before the first build(), and for a node added since the last one.
  return offsets.at(node);
}

BuiltImage ImageBuilder::build() {
  const int version = layoutVersionOf(headerFlags);
  const uint32_t frameHead = (headerFlags & kFlagLayoutVersion1) ? 21 : 18;
  // The 14 bytes are a length word, a four-byte name pointer and four more words; three extension
  // words add six.
  const uint32_t codeHead = (headerFlags & kFlagExtensionWords) ? 20 : 14;

  // First pass: where every record lies.
  offsets.assign(nodes.size(), 0);
  uint32_t end = kHeaderSize;
  // Each size here must match what the second pass writes for that kind, or records would overlap.
  // Texts are left out because they are appended later.
  for (size_t i = 0; i < nodes.size(); ++i) {
    const Node& node = nodes[i];
    offsets[i] = end;
    const uint32_t children = static_cast<uint32_t>(node.children.size());
    switch (node.kind) {
      case kDevice:
        end += kDeviceSize[version];
        break;
      case kPanel:
        // Two pointers and two count bytes make 10, and each child entry takes 9, so a panel with
        // two children takes 28 bytes.
        end += 10 + 9 * children;
        break;
      case kFrame:
        end += frameHead + 2 + 9 * children;
        break;
      case kButton:
        end += 12;
        break;
      case kActionList:
        end += 2 + 9 * static_cast<uint32_t>(node.actions.size());
        break;
      case kIrCode:
        end +=
            codeHead + 2 * static_cast<uint32_t>(node.code.once.size() + node.code.repeat.size());
        break;
    }
  }

  BuiltImage image;
  std::vector<uint8_t>& bytes = image.bytes;
  // Zero filling lets the second pass skip absent links and unused fields: they already read as 0.
  bytes.assign(end, 0);
  // Texts go behind the records; a text pointer of 0 stands for no text.
  auto text = [&bytes](const Text& value) -> uint32_t {
    if (!value) return 0;
    const uint32_t at = static_cast<uint32_t>(bytes.size());
    // One length byte comes before the characters and no terminator follows them. An empty text
    // still gets a pointer, unlike an absent one.
    bytes.push_back(static_cast<uint8_t>(value->size()));
    bytes.insert(bytes.end(), value->begin(), value->end());
    return at;
  };
  auto target = [this](int id, uint32_t raw) { return id < 0 ? raw : offsets.at(id); };

  put32(bytes, kHeaderFlagsOffset, headerFlags);
  for (int list = 0; list < 3; ++list) {
    const std::vector<int>& chain = lists[list];
    if (!chain.empty()) put32(bytes, kDeviceListOffsets[list], offsets[chain.front()]);
    for (size_t k = 0; k + 1 < chain.size(); ++k) {
      // The next pointer is the record's first four bytes; the last device keeps 0 there, which
      // ends the chain.
      put32(bytes, offsets[chain[k]], offsets[chain[k + 1]]);
    }
  }
  for (size_t i = 0; i < nodes.size(); ++i) {
    const Node& node = nodes[i];
    const uint32_t at = offsets[i];
    switch (node.kind) {
      case kDevice: {
        // text() may reallocate the bytes while this field is being stored. That is harmless
        // because put32 gets the vector by reference and an offset, not a pointer into it.
        put32(bytes, at + 4, text(node.name));
        for (const auto& [index, list] : node.keySlots) {
          // Slot 0 lies at record offset 16 and slot 8 at 48. A slot given twice keeps its last
          // list.
          put32(bytes, at + 16 + 4 * static_cast<uint32_t>(index), offsets.at(list));
        }
        for (const auto& [index, name] : node.keyNames) {
          put32(bytes, at + keyNamePointer(version, index), text(name));
        }
        if (!node.panels.empty()) {
          put32(bytes, at + kFirstPanelPointer[version], offsets[node.panels.front()]);
        }
        for (size_t k = 0; k + 1 < node.panels.size(); ++k) {
          put32(bytes, offsets[node.panels[k]], offsets[node.panels[k + 1]]);
        }
        break;
      }
      case kPanel:
      case kFrame: {
        // Panels and frames share the same tail of two count bytes and entries, and differ only in
        // where it begins: 8 for a panel, 18 or 21 for a frame.
        uint32_t counts = at + 8;
        if (node.kind == kPanel) {
          put32(bytes, at + 4, text(node.name));
        } else {
          counts = at + frameHead;
        }
        put8(bytes, counts, static_cast<uint32_t>(node.children.size()));
        put8(bytes, counts + 1, static_cast<uint32_t>(node.children.size()));
        uint32_t entry = counts + 2;
        for (const Child& c : node.children) {
          // The entry's first four bytes stay zero. For a panel at 64 the counts lie at 72 and 73,
          // the first entry at 74, its target at 78 and its type at 82.
          put32(bytes, entry + 4, target(c.target, c.raw));
          put8(bytes, entry + 8, c.type);
          entry += 9;
        }
        break;
      }
      case kButton:
        if (node.actionList >= 0) put32(bytes, at + 4, offsets.at(node.actionList));
        put32(bytes, at + 8, text(node.name));
        break;
      case kActionList: {
        put8(bytes, at, static_cast<uint32_t>(node.actions.size()));
        put8(bytes, at + 1, static_cast<uint32_t>(node.actions.size()));
        uint32_t action = at + 2;
        for (const ActionEntry& a : node.actions) {
          put8(bytes, action, a.type);
          put32(bytes, action + 1, a.first);
          // A code id of 0 or more takes precedence over `second`, which is used only when the id
          // is negative.
          put32(bytes, action + 5, target(a.code, a.second));
          action += 9;
        }
        break;
      }
      case kIrCode: {
        const IrCodeParts& code = node.code;
        const uint32_t pairs = static_cast<uint32_t>(code.once.size() + code.repeat.size()) / 2;
        // This equals the size reserved in the first pass: four once words and two repeat words
        // are three pairs, so 14 + 12 = 26 bytes without extension words.
        put16(bytes, at, codeHead + 4 * pairs);
        put32(bytes, at + 2, text(code.name));
        uint32_t word = at + 6;
        if (headerFlags & kFlagExtensionWords) {
          // The expression advances `word` and writes at its former value. The three extension
          // words thus move the type word from record offset 6 to 12.
          for (uint16_t w : code.extension) put16(bytes, (word += 2) - 2, w);
        }
        put16(bytes, word, code.type);
        put16(bytes, word + 2, code.carrier);
        put16(bytes, word + 4, static_cast<uint32_t>(code.once.size() / 2));
        put16(bytes, word + 6, static_cast<uint32_t>(code.repeat.size() / 2));
        word += 8;
        for (uint16_t w : code.once) put16(bytes, (word += 2) - 2, w);
        for (uint16_t w : code.repeat) put16(bytes, (word += 2) - 2, w);
        break;
      }
    }
  }
  // Stored texts must be followed by at least one more byte of the image.
  bytes.insert(bytes.end(), 4, 0);
  return image;
}
