// Panels, frames, buttons, action lists and actions, depth first in file order.
//
// Panel:  0 next panel, 4 name pointer, 8 child count, 9 the count again,
//         10 child entries of 9 bytes.
// Child entry: 0 not read, 4 pointer to the child, 8 type (0 frame, 1 button).
// Frame:  h = 18 (21 with header flag 0x100) bytes not read, then the child
//         count, the count again and the child entries.
// Button: 0 not read, 4 action-list pointer, 8 name pointer.
// Action list: 0 action count, 1 the count again (the first rules), then
//         actions of 9 bytes: 0 type, 1 first word, 5 second word. Type 1 is
//         an IR code: first word 0, second word the IR code record's offset.
#include "walk/panel_walk.h"

#include <algorithm>
#include <unordered_set>

#include "ircode/ir_code_record.h"

namespace {

constexpr uint32_t kChildEntrySize = 9;
constexpr uint32_t kActionSize = 9;
constexpr uint8_t kChildFrame = 0;
constexpr uint8_t kChildButton = 1;
constexpr uint8_t kActionIrCode = 1;
constexpr size_t kMaxFrameNesting = 64;

void walkChildren(WalkState& walk, uint32_t firstEntry, uint32_t count) {
  for (uint32_t i = 0; i < count && !walk.guard.stopped; ++i) {
    walkPanelChild(walk, firstEntry + kChildEntrySize * i);
  }
}

void walkPanel(WalkState& walk, uint32_t panel) {
  appendTextAt(walk.image, panel + 4, openSlot(*walk.report, Panel));
  const uint8_t count = byteAt(walk.image, panel + 8);
  const uint8_t again = byteAt(walk.image, panel + 9);
  if (count != again) {
    writeErrorRow(*walk.report, "ERROR Panel Child Count mismatch %d,%d", count, again);
    return;
  }
  walkChildren(walk, panel + 10, count);
}

// The actions of the list at `list`, Key set; Key is unset afterwards.
void walkActions(WalkState& walk, uint32_t list) {
  Report& report = *walk.report;
  const uint8_t count = byteAt(walk.image, list);
  const uint8_t again = byteAt(walk.image, list + 1);
  if (count != again) {
    writeErrorRow(report, "ERROR actionList Count mismatch %d,%d", count, again);
  }
  for (uint32_t i = 0; i < count && !walk.guard.stopped; ++i) {
    if (count > 1) setSlotNumber(report, Sequence, i + 1);
    walkAction(walk, list + 2 + kActionSize * i);
  }
  unsetSlot(report, Sequence);
  unsetSlot(report, Key);
}

bool onFramePath(const WalkState& walk, uint32_t frame) {
  const std::vector<uint32_t>& path = walk.guard.framePath;
  return std::find(path.begin(), path.end(), frame) != path.end();
}

}  // namespace

void walkPanelList(WalkState& walk, uint32_t firstPanelPointer) {
  std::unordered_set<uint32_t> met;
  uint32_t panel = be32At(walk.image, firstPanelPointer);
  while (panel != 0) {
    // Panels count too: devices that share one long panel chain would
    // otherwise multiply without a single counted step.
    if (!countWalkStep(walk)) return;
    met.insert(panel);
    walkPanel(walk, panel);
    if (walk.guard.stopped) return;
    panel = be32At(walk.image, panel);
    if (panel != 0 && met.count(panel) != 0) {
      writeErrorRow(*walk.report, "ERROR Panel chain loop %08X", panel);
      break;
    }
  }
  unsetSlot(*walk.report, Panel);
}

void walkPanelChild(WalkState& walk, uint32_t childEntry) {
  if (!countWalkStep(walk)) return;
  const uint8_t type = byteAt(walk.image, childEntry + 8);
  if (type == kChildFrame) {
    walkFrame(walk, childEntry + 4);
  } else if (type == kChildButton) {
    walkButton(walk, childEntry + 4);
  } else {
    writeErrorRow(*walk.report, "ERROR panelChildType %d", type);
  }
}

void walkFrame(WalkState& walk, uint32_t framePointer) {
  const uint32_t frame = be32At(walk.image, framePointer);
  if (frame == 0) return;
  if (onFramePath(walk, frame)) {
    writeErrorRow(*walk.report, "ERROR Frame loop %08X", frame);
    return;
  }
  if (walk.guard.framePath.size() >= kMaxFrameNesting) {
    writeErrorRow(*walk.report, "ERROR Frame nesting deeper than 64");
    return;
  }
  const uint32_t counts = frame + ((walk.headerFlags & kFlagLayoutVersion1) ? 21 : 18);
  const uint8_t count = byteAt(walk.image, counts);
  const uint8_t again = byteAt(walk.image, counts + 1);
  if (count != again) {
    writeErrorRow(*walk.report, "ERROR Frame Child Count mismatch %d,%d", count, again);
    return;
  }
  walk.guard.framePath.push_back(frame);
  walkChildren(walk, counts + 2, count);
  walk.guard.framePath.pop_back();
}

void walkButton(WalkState& walk, uint32_t buttonPointer) {
  const uint32_t button = be32At(walk.image, buttonPointer);
  if (button == 0) return;
  walkNamedActionList(walk, button + 4, button + 8);
}

void walkActionList(WalkState& walk, uint32_t actionListPointer, std::string_view keyName) {
  const uint32_t list = be32At(walk.image, actionListPointer);
  if (list == 0) return;
  setSlot(*walk.report, Key, keyName);
  walkActions(walk, list);
}

void walkNamedActionList(WalkState& walk, uint32_t actionListPointer, uint32_t keyNamePointer) {
  const uint32_t list = be32At(walk.image, actionListPointer);
  if (list == 0) return;
  appendTextAt(walk.image, keyNamePointer, openSlot(*walk.report, Key));
  walkActions(walk, list);
}

void walkAction(WalkState& walk, uint32_t action) {
  if (!countWalkStep(walk)) return;
  if (byteAt(walk.image, action) != kActionIrCode) return;
  const uint32_t first = be32At(walk.image, action + 1);
  const uint32_t second = be32At(walk.image, action + 5);
  if (first != 0) {
    writeErrorRow(*walk.report, "ERROR action_1(%08X,%08X)", first, second);
    return;
  }
  countCodeWork(walk, interpretIrCode(walk.codes, *walk.report, second));
}
