// Composes the demo configuration: devices in all three top-level lists, key
// slots, panels, nested frames, buttons, names with special bytes, IR codes of
// every type, learned codes of many protocols and of none, and one of each
// structural fault.
#include "examples/demo.h"

#include "examples/demo_learned.h"
#include "examples/demo_predefined.h"

namespace {

constexpr uint32_t kFlags = 0x40100;  // device layout 1, 21-byte frames, extension words

// A learned code: carrier word 0x006D (38 kHz), one once pair, one repeat pair.
int learnedCode(ImageBuilder& b, const char* name, uint16_t type = 0x0000) {
  return b.irCode(name, type, 0x006D,
                  {0x0155, 0x00AA, 0x0015, 0x0040, 0x0015, 0x0015, 0x0015, 0x0E00},
                  {0x0155, 0x0055, 0x0015, 0x0E00});
}

int unknownCode(ImageBuilder& b, const char* name) {
  return b.irCode(name, 0x4711, 0x0073, {0x0001, 0x0002}, {0x0003, 0x0004});
}

// Records that the walk reports as faults, patched after the image is built.
struct Faults {
  int miscountedPanel, miscountedFrame, miscountedList, badLength;
};

// A TV in the first list: its key slots and a panel of nested frames.
int addTelevision(ImageBuilder& b) {
  const int tv = b.device(TopList::H, "Living room TV");
  b.keyName(tv, 1, "Input");
  b.keyName(tv, 8, "Guide");
  b.keySlot(tv, 0, b.actionList({irAction(learnedCode(b, "Power"))}));
  b.keySlot(tv, 1, b.actionList({irAction(learnedCode(b, "Input"))}));
  b.keySlot(tv, 3, b.actionList({irAction(learnedCode(b, "Volume down"))}));
  b.keySlot(tv, 8, b.actionList({irAction(learnedCode(b, "Guide", 0x0001))}));

  const int main = b.panel(tv, "Main");
  b.button(main, "\xA5 Power", b.actionList({irAction(learnedCode(b, "Power"))}));
  const int transport = b.frame(main);
  b.button(transport, "\x87", b.actionList({irAction(unknownCode(b, "Play"))}));
  const int inner = b.frame(transport);
  b.button(inner, "Tab\there", b.actionList({irAction(unknownCode(b, "Back`tick ~"))}));
  // A macro: an IR code, a pause (another action type), another IR code.
  b.button(main, "Movie night",
           b.actionList({irAction(learnedCode(b, "TV on")), rawAction(3, 500, 0),
                         irAction(unknownCode(b, "Input HDMI"))}));
  return tv;
}

// Every structural fault the walk reports, on panels of their own.
Faults addFaults(ImageBuilder& b, int device) {
  Faults faults;
  const int panel = b.panel(device, "Faults");
  faults.miscountedFrame = b.frame(panel);
  b.button(faults.miscountedFrame, "Hidden", b.actionList({irAction(unknownCode(b, "Hidden"))}));
  b.child(panel, 7, -1, 0);  // neither frame nor button
  faults.miscountedList =
      b.actionList({irAction(unknownCode(b, "First")), irAction(unknownCode(b, "Second"))});
  b.button(panel, "Counts", faults.miscountedList);
  faults.badLength = unknownCode(b, "Bad length");
  b.button(panel, "Broken",
           b.actionList({rawAction(1, 0x00010002, 0x1234), irAction(faults.badLength)}));
  const int selfish = b.frame(panel);
  b.child(selfish, 0, selfish);  // a frame inside itself
  int parent = panel;
  for (int depth = 0; depth < 65; ++depth) parent = b.frame(parent);
  faults.miscountedPanel = b.panel(device, "Miscounted");
  b.button(faults.miscountedPanel, "Unseen", b.actionList({irAction(unknownCode(b, "Unseen"))}));
  return faults;
}

// Frames that each hold the next one twice: the walk stops at its limit.
void addSharedFrames(ImageBuilder& b) {
  const int panel = b.panel(b.device(TopList::M, "Shared frames"), "Everywhere");
  int parent = panel;
  for (int depth = 0; depth < 40; ++depth) {
    const int next = b.frame(parent);
    b.child(parent, 0, next);
    parent = next;
  }
}

}  // namespace

BuiltImage buildDemo() {
  ImageBuilder b(kFlags);
  const int tv = addTelevision(b);
  const Faults faults = addFaults(b, tv);
  addPredefinedCodes(b, b.device(TopList::H, "Predefined codes"));
  addLearnedCodes(b, b.device(TopList::H, "Learned codes"));
  addGenericCodes(b, b.device(TopList::H, "Gadgets"));

  const int receiver = b.device(TopList::Middle, "Receiver");
  const int tuner = b.panel(receiver, "Tuner");
  b.button(tuner, "FM", b.actionList({irAction(learnedCode(b, "FM"))}));
  const int again = b.panel(receiver, "Tuner again");
  const int unnamed = b.device(TopList::Middle, std::nullopt);
  b.keySlot(unnamed, 0, b.actionList({irAction(unknownCode(b, "Mute"))}));

  const int media = b.device(TopList::M, "Media \xAB player");
  b.keySlot(media, 0, b.actionList({irAction(unknownCode(b, "Eject"))}));
  addSharedFrames(b);

  BuiltImage image = b.build();
  image.setByte(b.offsetOf(faults.miscountedPanel) + 9, 2);
  image.setByte(b.offsetOf(faults.miscountedFrame) + 22, 4);
  image.setByte(b.offsetOf(faults.miscountedList) + 1, 3);
  image.setBe16(b.offsetOf(faults.badLength), 30);
  image.setBe32(b.offsetOf(again), b.offsetOf(tuner));
  image.setBe32(b.offsetOf(unnamed), b.offsetOf(receiver));
  return image;
}
