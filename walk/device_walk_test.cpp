// Device lists and device records in the three layouts.
#include "walk/device_walk.h"

#include <gtest/gtest.h>

#include "testing/report_rows.h"

namespace {

// A code nothing interprets, so that its row is the plain hex fallback.
int plainCode(ImageBuilder& b, const char* name) {
  return b.irCode(name, 0x1234, 0, {}, {0xA, 0xB});
}
// What plainCode's record prints as: 0x1234 and 0 as they were passed, then 0 and 1 for the empty
// first list and the one pair in the second, then the pair A, B itself.
const char* kPlain = "1234 0000 0000 0001 000A 000B";

// The panel stays empty unless a test passes one, because rows from a device's key slots carry no
// panel name.
std::string plainRow(const char* function, const char* key, const char* device, const char* top,
                     const char* panel = "") {
  return rowOf({{Protocol, kPlain},
                {Function, function},
                {Key, key},
                {Panel, panel},
                {DevName, device},
                {Top, top}});
}

// The flag 0x800 outranks 0x100: 0x900 has both bits set and still answers 2, not 1.
TEST(DeviceWalk, LayoutVersionFromFlags) {
  EXPECT_EQ(layoutVersionOf(0), 0);
  EXPECT_EQ(layoutVersionOf(0x100), 1);
  EXPECT_EQ(layoutVersionOf(0x800), 2);
  EXPECT_EQ(layoutVersionOf(0x900), 2);
}

// Fills every key slot of one device per layout, 8, 10 or 15 of them, so that a slot read from the
// wrong place or given its neighbour's name changes a row. From slot 3 on the fixed names differ
// in order between layouts: slot 3 is {Vol-} without 0x800 and {Mute} with it.
TEST(DeviceWalk, KeySlotNamesInEveryLayout) {
  struct Layout {
    uint32_t flags;
    std::vector<std::string> names;  // slot 1 and 2 are named through pointers
  };
  const Layout layouts[] = {
      {0, {"{action}", "K1", "K2", "{Vol-}", "{Vol+}", "{Ch-}", "{Ch+}", "{Mute}"}},
      {0x100, {"{action}", "K1", "K2", "{Vol-}", "{Vol+}", "{Ch-}", "{Ch+}", "{Mute}", "K8", "K9"}},
      {0x800,
       {"{action}", "K1", "K2", "{Mute}", "{Ch-}", "{Ch+}", "{Vol-}", "{Vol+}", "{M}", "{Return}",
        "{Ex}", "{Up}", "{Left}", "{Right}", "{Down}"}},
  };
  for (const Layout& layout : layouts) {
    ImageBuilder b(layout.flags);
    const int tv = b.device(TopList::H, "TV");
    std::vector<std::string> expected;
    for (int slot = 0; slot < static_cast<int>(layout.names.size()); ++slot) {
      const std::string name = layout.names[slot];
      // Names in braces come from the walk itself; only the K names need a text in the image,
      // which in the 0x100 layout includes slots 8 and 9.
      if (name[0] == 'K') b.keyName(tv, slot, name);
      const std::string function = "f" + std::to_string(slot);
      b.keySlot(tv, slot, b.actionList({irAction(plainCode(b, function.c_str()))}));
      expected.push_back(plainRow(function.c_str(), name.c_str(), "TV", "H"));
    }
    // The panel is expected after all the key rows, and finding it also shows that the panel
    // pointer is read from the right place behind a slot table whose length depends on the layout.
    const int main = b.panel(tv, "Main");
    b.button(main, "Go", b.actionList({irAction(plainCode(b, "p"))}));
    expected.push_back(plainRow("p", "Go", "TV", "H", "Main"));
    EXPECT_EQ(rowsOf(b.build()), expected) << "flags " << layout.flags;
  }
}

// The devices are added as M, H, Middle, H but must come out as H, H, Middle, M, so the order of
// the lists decides, and the order of adding counts only within a list. The middle list leaves Top
// empty, and the unnamed device must show an empty name rather than the "TV" before it.
TEST(DeviceWalk, ListsInOrderWithTheirTopTexts) {
  ImageBuilder b;
  const int m = b.device(TopList::M, "Amp");
  const int h = b.device(TopList::H, "TV");
  const int mid = b.device(TopList::Middle, "DVD");
  const int unnamed = b.device(TopList::H, std::nullopt);
  for (int dev : {m, h, mid, unnamed}) {
    b.keySlot(dev, 0, b.actionList({irAction(plainCode(b, "x"))}));
  }
  EXPECT_EQ(rowsOf(b.build()),
            (std::vector<std::string>{
                plainRow("x", "{action}", "TV", "H"), plainRow("x", "{action}", "", "H"),
                plainRow("x", "{action}", "DVD", ""), plainRow("x", "{action}", "Amp", "M")}));
}

TEST(DeviceWalk, KeyNamesThroughZeroOrOutsidePointers) {
  ImageBuilder b;
  const int tv = b.device(TopList::H, "TV");
  b.keyName(tv, 1, std::nullopt);
  b.keySlot(tv, 1, b.actionList({irAction(plainCode(b, "a"))}));
  b.keySlot(tv, 2, b.actionList({irAction(plainCode(b, "b"))}));
  BuiltImage image = b.build();
  // Overwritten in the finished image; the bad pointer must cost only the key's text, and the
  // action's row still appears.
  image.setBe32(b.offsetOf(tv) + 56, 0x00FFFFF0);  // slot 2's name lies past the end
  EXPECT_EQ(rowsOf(image),
            (std::vector<std::string>{plainRow("a", "", "TV", "H"),
                                      plainRow("b", "[string ERROR FFFFF1:0]", "TV", "H")}));
}

// Depends on walkPanelList unsetting Panel at the end of a chain; otherwise the DVD's key row
// would still say "Main".
TEST(DeviceWalk, KeyListsShowNoPanelOfTheDeviceBefore) {
  ImageBuilder b;
  const int tv = b.device(TopList::H, "TV");
  b.button(b.panel(tv, "Main"), "Go", b.actionList({irAction(plainCode(b, "p"))}));
  const int dvd = b.device(TopList::H, "DVD");
  b.keySlot(dvd, 0, b.actionList({irAction(plainCode(b, "k"))}));
  EXPECT_EQ(rowsOf(b.build()), (std::vector<std::string>{plainRow("p", "Go", "TV", "H", "Main"),
                                                         plainRow("k", "{action}", "DVD", "H")}));
}

// The loop row stands under DVD, the device whose next pointer led back, and gives the offset of
// TV, the device met again. TV's own row appears once, and the M list is still walked, so a loop
// ends one chain and not the whole walk.
TEST(DeviceWalk, ChainLoopEndsTheChain) {
  ImageBuilder b;
  const int tv = b.device(TopList::H, "TV");
  const int dvd = b.device(TopList::H, "DVD");
  b.keySlot(tv, 0, b.actionList({irAction(plainCode(b, "t"))}));
  const int amp = b.device(TopList::M, "Amp");
  b.keySlot(amp, 0, b.actionList({irAction(plainCode(b, "a"))}));
  BuiltImage image = b.build();
  // A device record starts with the pointer to the next device, so this turns the end of the H
  // chain back to its first device.
  image.setBe32(b.offsetOf(dvd), b.offsetOf(tv));
  char loop[64];
  std::snprintf(loop, sizeof loop, "ERROR Device chain loop %08X", b.offsetOf(tv));
  EXPECT_EQ(rowsOf(image),
            (std::vector<std::string>{plainRow("t", "{action}", "TV", "H"),
                                      rowOf({{Protocol, loop}, {DevName, "DVD"}, {Top, "H"}}),
                                      plainRow("a", "{action}", "Amp", "M")}));
}

TEST(DeviceWalk, ShortImagesHoldOnlyTheHeader) {
  ImageBuilder b;
  b.keySlot(b.device(TopList::H, "TV"), 0, b.actionList({irAction(plainCode(b, "t"))}));
  BuiltImage image = b.build();
  for (uint32_t length : {0u, 1u, 36u, 48u}) {
    image.truncateTo(length);
    // No row follows the header line when the first newline is also the last character.
    EXPECT_EQ(reportOf(image).find('\n'), reportOf(image).size() - 1) << length;
  }
}

}  // namespace
