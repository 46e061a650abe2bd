// Writes the configurations the page's browser tests open:
// make_page_configs FOLDER writes markup.cfg, damaged.cfg, names.cfg,
// no_codes.cfg, codes.cfg, codes-N.cfg (its code N alone) and many.cfg into FOLDER.
#include <cstdio>
#include <string>
#include <vector>

#include "testing/image_builder.h"
#include "testing/signal_encoder.h"

namespace {

// A learned NEC1 code from its fields, once part and repeat part as stored;
// `withCarrier` false: of type 1, sent without carrier.
int necCode(ImageBuilder& b, const char* name, uint32_t device, uint32_t function,
            bool withCarrier = true) {
  signal_encoder::IrFields fields;
  fields.device = device;
  fields.subdevice = 255 - device;
  fields.function = function;
  signal_encoder::LearnedCode code;
  signal_encoder::encodeLearnedCode("NEC1", fields, signal_encoder::EncodeOptions{}, &code);
  const auto split = code.words.begin() + 2 * code.once_pairs;
  return b.irCode(name, withCarrier ? 0x0000 : 0x0001, code.carrier_word,
                  {code.words.begin(), split}, {split, code.words.end()});
}

int plainCode(ImageBuilder& b, const char* name) {
  return b.irCode(name, 0x1234, 0, {}, {0xA, 0xB});
}

// Names that a page would run or lay out if it took them for markup.
BuiltImage markupConfig() {
  ImageBuilder b;
  const int device = b.device(TopList::H, "<img src=x onerror=\"document.title='ran'\">");
  const int panel = b.panel(device, "</td><script>document.title='ran'</script>");
  b.button(panel, "<b onmouseover=\"document.title='ran'\">Power</b>",
           b.actionList({irAction(necCode(b, "\"><svg onload=\"document.title='ran'\">", 4, 8))}));
  b.button(panel, "&lt;i&gt; & <!-- -->",
           b.actionList({irAction(plainCode(b, "<style>*{display:none}</style>"))}));
  return b.build();
}

// Faults the walk reports as ERROR rows, between codes it reads well.
BuiltImage damagedConfig() {
  ImageBuilder b;
  const int device = b.device(TopList::H, "TV");
  const int panel = b.panel(device, "Main");
  b.button(panel, "Power", b.actionList({irAction(necCode(b, "Power", 4, 8))}));
  const int miscounted = b.frame(panel);
  b.button(miscounted, "Hidden", b.actionList({irAction(plainCode(b, "hidden"))}));
  b.child(panel, 2, -1, 0);
  b.button(panel, "Bad", b.actionList({rawAction(1, 1, 0x1234), irAction(plainCode(b, "after"))}));
  BuiltImage image = b.build();
  image.setByte(b.offsetOf(miscounted) + 18, 3);  // the frame's first child count
  return image;
}

// Names in Windows-1252 and key symbols, as remotes store them: a device
// "Küche" whose buttons are "grün", "▶ Play" (byte 0x87) and "⌽" (0xA5),
// each with a NEC1 code of its own.
BuiltImage namesConfig() {
  ImageBuilder b;
  const int device = b.device(TopList::H,
                              "K\xFC"
                              "che");
  const int panel = b.panel(device, "Licht");
  b.button(panel,
           "gr\xFC"
           "n",
           b.actionList({irAction(necCode(b,
                                          "gr\xFC"
                                          "n",
                                          7, 1))}));
  b.button(panel, "\x87 Play", b.actionList({irAction(necCode(b, "Play", 7, 2))}));
  b.button(panel, "\xA5", b.actionList({irAction(necCode(b, "Power", 7, 3))}));
  b.button(panel, "Gelb", b.actionList({irAction(necCode(b, "Gelb", 12, 4))}));
  return b.build();
}

// A well-formed configuration whose one button sends nothing: its report is
// the header line alone.
BuiltImage noCodesConfig() {
  ImageBuilder b;
  const int device = b.device(TopList::H, "TV");
  b.button(b.panel(device, "Main"), "Nothing", b.actionList({}));
  return b.build();
}

// One device's codes of each kind an export meets: a learned code, a
// predefined one, one sent without carrier (which the handheld tool's file
// leaves out), a damaged one (left out of every sending format) and one of
// no timing (hex only). `only` >= 0: that code's button alone, the same
// device, panel and names, so that the tool's output of the file is that
// code's.
BuiltImage codesConfig(int only) {
  ImageBuilder b;
  const int device = b.device(TopList::H, "TV");
  const int panel = b.panel(device, "Main");
  const auto add = [&](int index, const char* name, auto code) {
    if (only < 0 || only == index) b.button(panel, name, b.actionList({irAction(code())}));
  };
  add(0, "Power", [&] { return necCode(b, "Power", 4, 8); });
  add(1, "Play", [&] { return b.irCode("Play", 0x5000, 0x0073, {}, {5, 53}); });
  add(2, "Guide", [&] { return necCode(b, "Guide", 4, 9, false); });
  add(3, "Broken", [&] { return b.irCode("Broken", 0x0000, 0xC067, {}, {0x0005, 0xFFFF}); });
  add(4, "Hex", [&] { return plainCode(b, "Hex"); });
  return b.build();
}
constexpr int kCodes = 5;

// Enough predefined codes that the report fills its buffer several times, so
// that the page shows the first rows before the rest.
BuiltImage manyCodesConfig() {
  ImageBuilder b;
  const int device = b.device(TopList::H, "Receiver");
  for (int page = 0; page < 30; ++page) {
    const int panel = b.panel(device, ("Page " + std::to_string(page)).c_str());
    for (uint16_t key = 0; key < 100; ++key) {
      const std::string name = "Key " + std::to_string(key);
      b.button(panel, name.c_str(),
               b.actionList({irAction(b.irCode(name.c_str(), 0x5000, 0x0073, {}, {5, key}))}));
    }
  }
  return b.build();
}

bool writeImage(const std::string& path, const BuiltImage& image) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return false;
  const bool written =
      std::fwrite(image.bytes.data(), 1, image.bytes.size(), out) == image.bytes.size();
  return std::fclose(out) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("use: make_page_configs folder\n", stderr);
    return 1;
  }
  const std::string folder = argv[1];
  const bool written = writeImage(folder + "/markup.cfg", markupConfig()) &&
                       writeImage(folder + "/damaged.cfg", damagedConfig()) &&
                       writeImage(folder + "/names.cfg", namesConfig()) &&
                       writeImage(folder + "/no_codes.cfg", noCodesConfig()) &&
                       writeImage(folder + "/codes.cfg", codesConfig(-1)) &&
                       writeImage(folder + "/many.cfg", manyCodesConfig());
  for (int only = 0; only < kCodes && written; ++only) {
    if (!writeImage(folder + "/codes-" + std::to_string(only) + ".cfg", codesConfig(only))) {
      return 1;
    }
  }
  return written ? 0 : 1;
}
