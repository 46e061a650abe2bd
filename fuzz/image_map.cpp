// Mapping an image's records by following its pointers.
#include "fuzz/image_map.h"

#include <cstddef>
#include <set>
#include <utility>

namespace {

// Follows pointers with a work list instead of recursion. run() starts from the device list heads
// and takes records from pending_; visit() notes a record and its fields, and pointer() queues
// each target not yet in seen_. Because seen_ never shrinks, loops and shared records end by
// themselves, and reads past the image give 0.
constexpr size_t kMaxRecords = 4096;
// These three tables are indexed by layout version. In layout 0, eight slots from 16 end at 48,
// before the names at 52 and 56 and the panel pointer at 60.
constexpr uint32_t kKeySlots[3] = {8, 10, 15};
constexpr uint32_t kFirstPanelAt[3] = {60, 76, 92};
const std::vector<uint32_t> kKeyNameAt[3] = {{52, 56}, {60, 64, 68, 72}, {84, 88}};

class Mapper {
 public:
  explicit Mapper(const std::vector<uint8_t>& image) : image_(image) {}

  ImageMap run() {
    map_.headerFlags = be32(kHeaderFlagsOffset);
    for (uint32_t head : kDeviceListOffsets) pointer(Field::DevicePointer, head, Record::Device);
    // seen_ also counts queued records, so reaching the limit leaves the pending ones unvisited.
    while (!pending_.empty() && seen_.size() < kMaxRecords) {
      // A copy, not a reference, since the next line erases the element.
      const auto [kind, at] = *pending_.begin();
      pending_.erase(pending_.begin());
      visit(kind, at);
    }
    return std::move(map_);
  }

 private:
  uint8_t byteAt(uint32_t at) const { return at < image_.size() ? image_[at] : 0; }
  uint32_t be32(uint32_t at) const {
    return uint32_t{byteAt(at)} << 24 | uint32_t{byteAt(at + 1)} << 16 |
           uint32_t{byteAt(at + 2)} << 8 | byteAt(at + 3);
  }
  bool inside(uint32_t at, uint32_t size) const {
    // Subtracting avoids the wrap of at + size: 0xFFFFFFFE + 4 would be 2 and look inside.
    return at < image_.size() && size <= image_.size() - at;
  }

  // Notes the field at `at` and the record it points to.
  void pointer(Field field, uint32_t at, Record kind) {
    if (!inside(at, 4)) return;
    // Noted before the target is judged, so null and outside pointers are in the map too.
    map_.of(field).push_back(at);
    const uint32_t target = be32(at);
    if (target == 0 || target >= image_.size()) return;
    // The key includes the kind, so one offset reached as both frame and button is mapped as each.
    if (seen_.insert({kind, target}).second) pending_.insert({kind, target});
  }
  void text(uint32_t at) {
    if (inside(at, 4)) map_.of(Field::TextPointer).push_back(at);
  }
  void counts(uint32_t at) {
    if (inside(at, 2)) map_.of(Field::CountPair).push_back(at);
  }

  void children(uint32_t first, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) {
      const uint32_t entry = first + 9 * i;
      // Entries lie in ascending order, so once one is cut off the later ones are as well.
      if (!inside(entry, 9)) return;
      pointer(Field::ChildPointer, entry + 4,
              byteAt(entry + 8) == 0 ? Record::Frame : Record::Button);
    }
  }

  void visit(Record kind, uint32_t at) {
    map_.of(kind).push_back(at);
    const int layout = layoutVersionOf(map_.headerFlags);
    switch (kind) {
      case Record::Device:
        pointer(Field::DevicePointer, at, Record::Device);
        text(at + 4);
        for (uint32_t slot = 0; slot < kKeySlots[layout]; ++slot) {
          pointer(Field::ActionListPointer, at + 16 + 4 * slot, Record::ActionList);
        }
        for (uint32_t name : kKeyNameAt[layout]) text(at + name);
        pointer(Field::PanelPointer, at + kFirstPanelAt[layout], Record::Panel);
        break;
      case Record::Panel:
        pointer(Field::PanelPointer, at, Record::Panel);
        text(at + 4);
        counts(at + 8);
        children(at + 10, byteAt(at + 8));
        break;
      case Record::Frame: {
        const uint32_t head = at + frameHeadOf(map_.headerFlags);
        counts(head);
        children(head + 2, byteAt(head));
        break;
      }
      case Record::Button:
        pointer(Field::ActionListPointer, at + 4, Record::ActionList);
        text(at + 8);
        break;
      case Record::ActionList:
        counts(at);
        for (uint32_t i = 0; i < byteAt(at); ++i) {
          // Entries follow the count pair: action 1 starts at 11, and its code pointer lies at 16.
          const uint32_t action = at + 2 + 9 * i;
          if (!inside(action, 9)) break;
          pointer(Field::IrCodePointer, action + 5, Record::IrCode);
        }
        break;
      case Record::IrCode:
        text(at + 2);
        break;
      case Record::kCount:
        break;
    }
  }

  const std::vector<uint8_t>& image_;
  ImageMap map_;
  std::set<std::pair<Record, uint32_t>> seen_;
  std::set<std::pair<Record, uint32_t>> pending_;
};

}  // namespace

ImageMap mapImage(const std::vector<uint8_t>& image) {
  return Mapper(image).run();
}
