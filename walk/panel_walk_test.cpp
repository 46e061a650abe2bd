// Panels, frames, buttons and action lists: order, context slots, faults, guards.
#include "walk/panel_walk.h"

#include <gtest/gtest.h>

#include "testing/report_rows.h"

namespace {

const char* kPlain = "1234 0000 0000 0001 000A 000B";

int plainCode(ImageBuilder& b, const char* name) {
  return b.irCode(name, 0x1234, 0, {}, {0xA, 0xB});
}

// Formats the one offset that a loop message carries; the format must take exactly one 32-bit
// value, and text beyond 63 characters would be cut.
std::string hex8(const char* format, uint32_t value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// A device "TV" with one panel "Main", handed to the test to fill.
struct OnePanel {
  // The handles in tv and main are numbers given out by b; tests turn them into image offsets with
  // b.offsetOf when they damage the built image.
  explicit OnePanel(uint32_t flags = 0) : b(flags) {
    tv = b.device(TopList::H, "TV");
    main = b.panel(tv, "Main");
  }
  ImageBuilder b;
  int tv, main;
};

// The sequence is empty by default because walkActions numbers actions only in lists of two or
// more.
std::string buttonRow(const char* function, const char* key, const char* sequence = "") {
  return rowOf({{Protocol, kPlain},
                {Function, function},
                {Sequence, sequence},
                {Key, key},
                {Panel, "Main"},
                {DevName, "TV"},
                {Top, "H"}});
}

// An error message takes the Protocol column, and the other columns show whatever context is set
// at that moment. Key is empty by default, since faults in panels, frames and child entries are
// met before a button's name is read.
std::string errorRow(const std::string& message, const char* key = "", const char* sequence = "") {
  return rowOf({{Protocol, message},
                {Sequence, sequence},
                {Key, key},
                {Panel, "Main"},
                {DevName, "TV"},
                {Top, "H"}});
}

// The inner frame is the first child of the outer one, which is the first child of the panel, so
// the rows run d, m, t: each frame is finished before its next sibling is looked at. Only then
// does the walk follow the chain to the second panel, whose name replaces "Main".
TEST(PanelWalk, DepthFirstInFileOrderThroughNestedFrames) {
  OnePanel p;
  ImageBuilder& b = p.b;
  const int outer = b.frame(p.main);
  const int inner = b.frame(outer);
  b.button(inner, "Deep", b.actionList({irAction(plainCode(b, "d"))}));
  b.button(outer, "Mid", b.actionList({irAction(plainCode(b, "m"))}));
  b.button(p.main, "Top", b.actionList({irAction(plainCode(b, "t"))}));
  const int second = b.panel(p.tv, "Second");
  b.button(second, "Two", b.actionList({irAction(plainCode(b, "s"))}));
  EXPECT_EQ(rowsOf(b.build()),
            (std::vector<std::string>{buttonRow("d", "Deep"), buttonRow("m", "Mid"),
                                      buttonRow("t", "Top"),
                                      rowOf({{Protocol, kPlain},
                                             {Function, "s"},
                                             {Key, "Two"},
                                             {Panel, "Second"},
                                             {DevName, "TV"},
                                             {Top, "H"}})}));
}

// With 0x900 the layout version is 2, yet the frame's counts still lie at 21 as with 0x100 alone,
// while 0 and 0x800 put them at 18. Choosing the offset by layout version instead of by the flag
// would break the 0x900 case.
TEST(PanelWalk, FrameCountsFollowFlag0x100Only) {
  for (uint32_t flags : {0u, 0x100u, 0x800u, 0x900u}) {
    OnePanel p(flags);
    p.b.button(p.b.frame(p.main), "In", p.b.actionList({irAction(plainCode(p.b, "i"))}));
    EXPECT_EQ(rowsOf(p.b.build()), std::vector<std::string>{buttonRow("i", "In")}) << flags;
  }
}

TEST(PanelWalk, SequenceOnlyInListsOfMoreThanOneAction) {
  OnePanel p;
  ImageBuilder& b = p.b;
  b.button(p.main, "One", b.actionList({irAction(plainCode(b, "a"))}));
  // The type 7 action writes no row but still takes number 1, so the two codes after it are 2 and
  // 3.
  b.button(
      p.main, "Three",
      b.actionList({rawAction(7, 1, 2), irAction(plainCode(b, "b")), irAction(plainCode(b, "c"))}));
  b.button(p.main, "None");  // no action list: nothing, Key untouched
  EXPECT_EQ(rowsOf(b.build()),
            (std::vector<std::string>{buttonRow("a", "One"), buttonRow("b", "Three", "2"),
                                      buttonRow("c", "Three", "3")}));
}

// The faults differ in how much they cost. A frame whose counts disagree loses all its children,
// an unknown child type loses that entry, and a bad action loses itself while keeping its number.
// An action list whose counts disagree is reported and then walked by its first count, here 2 and
// not 5.
TEST(PanelWalk, StructuralFaultsBecomeErrorRows) {
  OnePanel p;
  ImageBuilder& b = p.b;
  const int mismatched = b.frame(p.main);
  b.button(mismatched, "Hidden", b.actionList({irAction(plainCode(b, "h"))}));
  b.child(p.main, 2, -1, 0);
  const int list = b.actionList({irAction(plainCode(b, "x")), irAction(plainCode(b, "y"))});
  b.button(p.main, "Pair", list);
  // An IR code action must have 0 as its first word; here it is 1, so the row shows both words and
  // the second is never followed as a record offset.
  b.button(p.main, "Bad", b.actionList({rawAction(1, 1, 0x1234), irAction(plainCode(b, "z"))}));
  BuiltImage image = b.build();
  // Without flag 0x100 the child count is at 18 and its copy at 19, so the frame now says 3
  // against 1.
  image.setByte(b.offsetOf(mismatched) + 18, 3);
  image.setByte(b.offsetOf(list) + 1, 5);
  EXPECT_EQ(rowsOf(image), (std::vector<std::string>{
                               errorRow("ERROR Frame Child Count mismatch 3,1"),
                               errorRow("ERROR panelChildType 2"),
                               errorRow("ERROR actionList Count mismatch 2,5", "Pair"),
                               buttonRow("x", "Pair", "1"),
                               buttonRow("y", "Pair", "2"),
                               errorRow("ERROR action_1(00000001,00001234)", "Bad", "1"),
                               buttonRow("z", "Bad", "2"),
                           }));
}

// The panel's name is read before its counts are compared, which is why the error row already
// shows "Main".
TEST(PanelWalk, PanelCountMismatchSkipsItsChildren) {
  OnePanel p;
  p.b.button(p.main, "Hidden", p.b.actionList({irAction(plainCode(p.b, "h"))}));
  BuiltImage image = p.b.build();
  image.setByte(p.b.offsetOf(p.main) + 8, 3);
  image.setByte(p.b.offsetOf(p.main) + 9, 2);
  EXPECT_EQ(rowsOf(image),
            std::vector<std::string>{errorRow("ERROR Panel Child Count mismatch 3,2")});
}

TEST(PanelWalk, PanelChainLoop) {
  OnePanel p;
  p.b.button(p.main, "A", p.b.actionList({irAction(plainCode(p.b, "a"))}));
  const int second = p.b.panel(p.tv, "Second");
  BuiltImage image = p.b.build();
  // The next pointer is the first field of a panel. It is checked after "Second" has been walked
  // and before Panel is unset, so the loop row stands under "Second".
  image.setBe32(p.b.offsetOf(second), p.b.offsetOf(p.main));
  EXPECT_EQ(rowsOf(image),
            (std::vector<std::string>{
                buttonRow("a", "A"),
                rowOf({{Protocol, hex8("ERROR Panel chain loop %08X", p.b.offsetOf(p.main))},
                       {Panel, "Second"},
                       {DevName, "TV"},
                       {Top, "H"}})}));
}

// The outer frame is still on framePath when the inner one points back to it, so only that entry
// is refused, and the button after it is walked as usual.
TEST(PanelWalk, FrameInsideItselfIsNotEnteredAgain) {
  OnePanel p;
  ImageBuilder& b = p.b;
  const int outer = b.frame(p.main);
  const int inner = b.frame(outer);
  b.child(inner, 0, outer);  // back to the outer frame
  b.button(inner, "After", b.actionList({irAction(plainCode(b, "a"))}));
  const BuiltImage image = b.build();
  EXPECT_EQ(rowsOf(image),
            (std::vector<std::string>{errorRow(hex8("ERROR Frame loop %08X", b.offsetOf(outer))),
                                      buttonRow("a", "After")}));
}

// The 64th frame is entered with 63 on the path; the 65th finds 64 there and is refused, so the
// button inside it is never reached.
TEST(PanelWalk, NestingDeeperThan64) {
  for (int depth : {64, 65}) {
    OnePanel p;
    int parent = p.main;
    for (int i = 0; i < depth; ++i) parent = p.b.frame(parent);
    p.b.button(parent, "Deep", p.b.actionList({irAction(plainCode(p.b, "d"))}));
    const std::vector<std::string> rows = rowsOf(p.b.build());
    EXPECT_EQ(rows, std::vector<std::string>{depth == 64
                                                 ? buttonRow("d", "Deep")
                                                 : errorRow("ERROR Frame nesting deeper than 64")})
        << depth;
  }
}

// No frame lies inside itself here and the depth is only 40, so neither the loop check nor the
// nesting limit applies; counting steps is all that ends this walk.
TEST(PanelWalk, SharedSubtreesStopAtTheWalkLimit) {
  // Each frame holds the next one twice: 2^40 paths in a few hundred bytes.
  OnePanel p;
  ImageBuilder& b = p.b;
  int parent = p.main;
  for (int i = 0; i < 40; ++i) {
    const int next = b.frame(parent);
    b.child(parent, 0, next);
    parent = next;
  }
  b.button(parent, "Leaf", b.actionList({irAction(plainCode(b, "l"))}));
  const BuiltImage image = b.build();
  const std::vector<std::string> rows = rowsOf(image);
  ASSERT_FALSE(rows.empty());
  // A match at position 0 means the row starts with the message, and the tab shows that the
  // message ends there.
  EXPECT_EQ(rows.back().rfind("ERROR Walk limit reached\t", 0), 0u);
  // The limit is the image length plus 1024 steps, and each leaf row uses up more than one of
  // them.
  EXPECT_LT(rows.size(), image.bytes.size() + 1024);
  for (size_t i = 0; i + 1 < rows.size(); ++i) EXPECT_EQ(rows[i], buttonRow("l", "Leaf"));
}

// The panels already met are remembered per chain, so a second device entering the same chain is
// no loop. Unchecked, 60 devices times 300 panels would give 18000 rows.
TEST(PanelWalk, DevicesSharingOnePanelChainStopAtTheWalkLimit) {
  // Every device leads to the same chain of damaged panels: devices times
  // panels ERROR rows, unless each panel entered counts as a step.
  ImageBuilder b;
  std::vector<int> devices;
  for (int i = 0; i < 60; ++i) devices.push_back(b.device(TopList::H, "D"));
  std::vector<int> panels;
  for (int i = 0; i < 300; ++i) panels.push_back(b.panel(devices.front(), "P"));
  BuiltImage image = b.build();
  // These panels have no children, so their count is 0 and a copy of 1 makes each visit write one
  // error row.
  for (int panel : panels) image.setByte(b.offsetOf(panel) + 9, 1);
  for (int device : devices) image.setBe32(b.offsetOf(device) + 60, b.offsetOf(panels.front()));
  const std::vector<std::string> rows = rowsOf(image);
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows.back().rfind("ERROR Walk limit reached\t", 0), 0u);
  // Every counted step here is a panel with one row, so there are at most length + 1024 of them,
  // plus the row that reports the limit.
  EXPECT_LE(rows.size(), image.bytes.size() + 1025);
}

}  // namespace
