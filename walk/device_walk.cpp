// Header flags, top-level device lists and device records (the header: image/header.h).
//
// Device record: 0 next device, 4 name pointer,
// then key slots from 16, 4 bytes apart, each an action-list pointer; where
// the key names and the first-panel pointer lie depends on the LayoutVersion.
#include "walk/device_walk.h"

#include <cstdlib>
#include <unordered_set>

#include "walk/panel_walk.h"

namespace {

// One column per LayoutVersion, one entry per key slot from record offset 16.
// An entry starting with 1..9 is the record offset of the key name's text
// pointer; one starting with "0" ends the column and gives, in decimal, the
// record offset of the first-panel pointer; any other entry is the key name.
constexpr const char* kDeviceLayoutTable[3][16] = {
    {"{action}", "52", "56", "{Vol-}", "{Vol+}", "{Ch-}", "{Ch+}", "{Mute}", "060"},
    {"{action}", "60", "64", "{Vol-}", "{Vol+}", "{Ch-}", "{Ch+}", "{Mute}", "68", "72", "076"},
    {"{action}", "84", "88", "{Mute}", "{Ch-}", "{Ch+}", "{Vol-}", "{Vol+}", "{M}", "{Return}",
     "{Ex}", "{Up}", "{Left}", "{Right}", "{Down}", "092"},
};

constexpr uint32_t kFirstKeySlot = 16;
constexpr uint32_t kDeviceNamePointer = 4;

uint32_t decimalValue(const char* entry) {
  return static_cast<uint32_t>(std::strtoul(entry, nullptr, 10));
}

void walkDevice(WalkState& walk, uint32_t device) {
  appendTextAt(walk.image, device + kDeviceNamePointer, openSlot(*walk.report, DevName));
  uint32_t slot = device + kFirstKeySlot;
  for (const char* entry : kDeviceLayoutTable[walk.layoutVersion]) {
    if (entry[0] == '0') {
      walkPanelList(walk, device + decimalValue(entry));
      return;
    }
    if (entry[0] >= '1' && entry[0] <= '9') {
      walkNamedActionList(walk, slot, device + decimalValue(entry));
    } else {
      walkActionList(walk, slot, entry);
    }
    if (walk.guard.stopped) return;
    slot += 4;
  }
}

}  // namespace

void walkDeviceList(WalkState& walk, uint32_t listPointer) {
  std::unordered_set<uint32_t> met;
  uint32_t device = be32At(walk.image, listPointer);
  while (device != 0 && !walk.guard.stopped) {
    met.insert(device);
    walkDevice(walk, device);
    if (walk.guard.stopped) return;
    device = be32At(walk.image, device);
    if (device != 0 && met.count(device) != 0) {
      writeErrorRow(*walk.report, "ERROR Device chain loop %08X", device);
      break;
    }
  }
  unsetSlot(*walk.report, DevName);
}

void walkConfiguration(WalkState& walk) {
  walk.headerFlags = be32At(walk.image, kHeaderFlagsOffset);
  walk.layoutVersion = layoutVersionOf(walk.headerFlags);
  walk.guard.limit = static_cast<uint64_t>(walk.image.length) + 1024;
  walk.decodes.capacity = walk.image.length / 4 + kDecodeMemoSlackBytes;
  writeHeader(*walk.report);
  setSlot(*walk.report, Top, "H");
  walkDeviceList(walk, kDeviceListOffsets[0]);
  unsetSlot(*walk.report, Top);
  walkDeviceList(walk, kDeviceListOffsets[1]);
  setSlot(*walk.report, Top, "M");
  walkDeviceList(walk, kDeviceListOffsets[2]);
}
