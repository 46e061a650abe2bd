// Where the records and fields of a configuration image lie, found by
// following its pointers the way the walk does. The structure-aware mutator
// uses the map to change pointers, counts and IR code records in place.
#ifndef FUZZ_IMAGE_MAP_H_
#define FUZZ_IMAGE_MAP_H_

#include <cstdint>
#include <vector>

#include "image/header.h"

enum class Record { Device, Panel, Frame, Button, ActionList, IrCode, kCount };

enum class Field {
  DevicePointer,      // a list head or a device's next pointer
  PanelPointer,       // a first-panel or next-panel pointer
  ChildPointer,       // the pointer of a child entry; its type byte lies 4 bytes on
  ActionListPointer,  // a key slot or a button's action-list pointer
  IrCodePointer,      // an action's second word; its type byte lies 5 bytes back
  TextPointer,
  CountPair,  // a count byte and its copy
  kCount
};

struct ImageMap {
  uint32_t headerFlags = 0;
  std::vector<uint32_t> records[static_cast<int>(Record::kCount)];
  std::vector<uint32_t> fields[static_cast<int>(Field::kCount)];

  std::vector<uint32_t>& of(Record kind) { return records[static_cast<int>(kind)]; }
  std::vector<uint32_t>& of(Field kind) { return fields[static_cast<int>(kind)]; }
};

// Image layout facts the mutator needs besides the map.
inline uint32_t frameHeadOf(uint32_t flags) {
  return (flags & kFlagLayoutVersion1) ? 21 : 18;
}
inline uint32_t irCodeHeadOf(uint32_t flags) {
  return (flags & kFlagExtensionWords) ? 20 : 14;
}

// Follows the image's pointers from the three list heads; every record is
// mapped once, and at most a few thousand records are mapped.
ImageMap mapImage(const std::vector<uint8_t>& image);

#endif  // FUZZ_IMAGE_MAP_H_
