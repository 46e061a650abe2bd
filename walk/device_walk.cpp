// Header flags, top-level device lists and device records (the header: image/header.h).
//
// Device record: 0 next device, 4 name pointer,
// then key slots from 16, 4 bytes apart, each an action-list pointer; where
// the key names and the first-panel pointer lie depends on the LayoutVersion.
#include "walk/device_walk.h"

#include <cstddef>
#include <unordered_set>

#include "walk/panel_walk.h"

namespace {

// A key slot of a device record: a key of a fixed name, or one whose name the record points to.
struct KeySlot {
  const char* name;      // the key's name; null: read from the text pointer at `namePointer`
  uint32_t namePointer;  // record offset of the key name's text pointer
};

constexpr KeySlot named(const char* name) {
  return {name, 0};
}

constexpr KeySlot nameAt(uint32_t namePointer) {
  return {nullptr, namePointer};
}

// The device record of one LayoutVersion: its key slots, one per 4 bytes from record offset
// 16, and the record offset of the first-panel pointer.
struct DeviceLayout {
  KeySlot keys[15];
  size_t keyCount;
  uint32_t firstPanelPointer;
};

constexpr DeviceLayout kDeviceLayouts[3] = {
    {{named("{action}"), nameAt(52), nameAt(56), named("{Vol-}"), named("{Vol+}"), named("{Ch-}"),
      named("{Ch+}"), named("{Mute}")},
     8,
     60},
    {{named("{action}"), nameAt(60), nameAt(64), named("{Vol-}"), named("{Vol+}"), named("{Ch-}"),
      named("{Ch+}"), named("{Mute}"), nameAt(68), nameAt(72)},
     10,
     76},
    {{named("{action}"), nameAt(84), nameAt(88), named("{Mute}"), named("{Ch-}"), named("{Ch+}"),
      named("{Vol-}"), named("{Vol+}"), named("{M}"), named("{Return}"), named("{Ex}"),
      named("{Up}"), named("{Left}"), named("{Right}"), named("{Down}")},
     15,
     92},
};

constexpr uint32_t kFirstKeySlot = 16;
constexpr uint32_t kDeviceNamePointer = 4;

void walkDevice(WalkState& walk, uint32_t device) {
  appendTextAt(walk.image, device + kDeviceNamePointer, openSlot(*walk.report, DevName));
  const DeviceLayout& layout = kDeviceLayouts[walk.layoutVersion];
  uint32_t slot = device + kFirstKeySlot;
  for (size_t k = 0; k < layout.keyCount; ++k, slot += 4) {
    const KeySlot& key = layout.keys[k];
    if (key.name == nullptr) {
      walkNamedActionList(walk, slot, device + key.namePointer);
    } else {
      walkActionList(walk, slot, key.name);
    }
    if (walk.guard.stopped) return;
  }
  walkPanelList(walk, device + layout.firstPanelPointer);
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
  beginIrCodes(walk.codes, walk.image, walk.headerFlags);
  writeHeader(*walk.report);
  setSlot(*walk.report, Top, "H");
  walkDeviceList(walk, kDeviceListOffsets[0]);
  unsetSlot(*walk.report, Top);
  walkDeviceList(walk, kDeviceListOffsets[1]);
  setSlot(*walk.report, Top, "M");
  walkDeviceList(walk, kDeviceListOffsets[2]);
}
