// Writes the fuzz seed corpora: configuration images of every layout, every
// IR code type and every guard case for fuzz_walk, and learned codes of every
// protocol the signal encoder knows and of no known protocol (one of each
// coding the decoder reads generically, with the damage it repairs) for
// fuzz_decoder.
//   make_corpus DIR   writes DIR/walk/* and DIR/decoder/*
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "fuzz/decoder_call.h"
#include "testing/image_builder.h"
#include "testing/irp_row.h"
#include "testing/signal_encoder.h"

namespace {

namespace fs = std::filesystem;
namespace se = signal_encoder;

using Words = std::vector<uint16_t>;

// Builds configuration images and learned codes in memory and writes each as one seed file. main
// fills the walk folder first, then the decoder folder, each through a Corpus. The walk seeds are
// built with ImageBuilder and some are then damaged at offsets the builder reports; the decoder
// seeds pass through decoderInputOf. Seeds for variation are counters or a running generator with
// fixed starts, so adding an entry early changes those after it. Codes the encoder or renderer
// refuses are left out without a file.
struct Code {
  uint16_t type, carrier;
  Words once, repeat;
};

// Records that each predefined rule accepts, and a few it refuses.
const Code kPredefined[] = {
    {0x5000, 0x73, {}, {5, 12}},
    {0x5001, 0x73, {}, {16, 5, 48, 0}},
    {0x6000, 0x73, {}, {6, 1, 0, 0}},
    {0x7000, 0x73, {}, {12, 14, 16, 3, 4, 4, 3, 28, 3, 3, 3, 4, 4, 4, 4, 9}},
    {0x7000, 0x73, {}, {11, 13, 16, 22, 26, 2, 3, 2, 3, 3, 3, 3, 2, 2, 7, 0}},
    {0x7000, 0x73, {}, {0xAB, 0, 1, 2}},
    {0x8000, 0, {}, {13, 4, 21, 0}},
    {0x9000, 0x6D, {}, {4, 7, 0x12, 0xED}},
    {0x900A, 0x6D, {}, {0x04FB, 0x08F7}},
    {0x900B, 0x6D, {0x0040, 0x12ED}, {0xFFFF, 0x1234, 0, 0}},
    {0x900E, 0x68, {}, {0xA05F, 0x08F7, 0xA15F, 0x40BF}},
    {0x900E, 0x68, {}, {0xA05F, 0x08F8, 0xA15F, 0x40BF}},
    {0x0100, 0x73, {0x1111, 0x2222}, {0x3333, 0x4444}},
};

struct Learned {
  std::string protocol;
  se::LearnedCode code;
};

std::vector<Learned> learnedCodes(const std::vector<se::Shape>& shapes) {
  std::vector<Learned> codes;
  uint32_t seed = 1;
  for (const std::string& protocol : se::protocolNames()) {
    se::FieldLimits limits;
    if (!se::fieldLimits(protocol, &limits)) continue;
    for (se::Shape shape : shapes) {
      se::IrFields fields;
      // Fractions of the limits give values inside the range: three limits of 255 would give 85,
      // 127 and 52.
      fields.device = limits.device / 3;
      fields.subdevice = limits.subdevice / 2;
      fields.function = limits.function / 5 + 1;
      se::EncodeOptions options;
      options.shape = shape;
      // The increment comes first, so the two lines below see the next seed. The first code has
      // seed 1 but a jitter of 2 % 3 * 0.05 = 0.10; the one with seed 6 loses its carrier, since 7
      // % 7 is 0.
      options.seed = seed++;
      options.distortion.jitter = (seed % 3) * 0.05;
      options.distortion.no_carrier = seed % 7 == 0;
      Learned learned{protocol, {}};
      if (se::encodeLearnedCode(protocol, fields, options, &learned.code)) {
        codes.push_back(std::move(learned));
      }
    }
  }
  return codes;
}

// Adds a table entry to the builder and returns the handle that irAction takes. The extension
// values are set for each code, whatever flags the builder has.
int codeOf(ImageBuilder& b, const Code& code, const char* name = "code") {
  IrCodeParts parts;
  parts.name = name;
  parts.type = code.type;
  parts.carrier = code.carrier;
  parts.once = code.once;
  parts.repeat = code.repeat;
  parts.extension[0] = 1;
  parts.extension[2] = 0x1A;
  return b.irCode(parts);
}

int learnedOf(ImageBuilder& b, const se::LearnedCode& code, const std::string& name) {
  // A pair is two words, and the once pairs come first: with once_pairs = 2 the first four words
  // are the once part and the rest repeat.
  const auto split = code.words.begin() + 2 * code.once_pairs;
  // The type is 1 for a code with no carrier frequency, otherwise 0.
  return b.irCode(name, code.frequency_hz == 0 ? 1 : 0, code.carrier_word,
                  Words(code.words.begin(), split), Words(split, code.words.end()));
}

class Corpus {
 public:
  // Creates missing parent folders too, and does not mind one that exists, so the tool can be run
  // again on the same DIR.
  explicit Corpus(const fs::path& folder) : folder_(folder) { fs::create_directories(folder); }
  void write(const std::string& name, const std::vector<uint8_t>& bytes) {
    // The stream is a temporary, so the file is closed when the statement ends. A second write
    // under the same name replaces the first.
    std::ofstream(folder_ / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }

 private:
  fs::path folder_;
};

// Devices in all three lists, named key slots, a panel with nested frames,
// and one button per code.
BuiltImage everyType(uint32_t flags, const std::vector<Learned>& learned) {
  ImageBuilder b(flags);
  const int tv = b.device(TopList::H, "TV");
  // Table entries are picked by index here and in the images below, so reordering kPredefined
  // changes what these seeds hold.
  b.keySlot(tv, 0, b.actionList({irAction(codeOf(b, kPredefined[0]))}));
  b.keySlot(tv, 1, b.actionList({irAction(codeOf(b, kPredefined[7])), rawAction(2, 0, 0)}));
  // The tab and the byte 0xFF, which is never valid in UTF-8, make the report deal with a name
  // that is not plain text.
  b.keyName(tv, 1, "Power\t\xff");
  const int main = b.panel(tv, "Main");
  const int outer = b.frame(main);
  const int inner = b.frame(outer);
  for (const Code& code : kPredefined)
    b.button(inner, "B", b.actionList({irAction(codeOf(b, code))}));
  const int amp = b.device(TopList::Middle, std::nullopt);
  const int second = b.panel(amp, "Learned");
  // Three at most, and fewer when the list is shorter; writeWalkCorpus gives each learned code an
  // image of its own.
  for (size_t i = 0; i < learned.size() && i < 3; ++i) {
    b.button(second, learned[i].protocol,
             b.actionList({irAction(learnedOf(b, learned[i].code, "l"))}));
  }
  const int sat = b.device(TopList::M, "SAT");
  b.keySlot(
      sat, 3,
      b.actionList({irAction(codeOf(b, kPredefined[10])), irAction(codeOf(b, kPredefined[3]))}));
  return b.build();
}

// One device "TV" with a panel "Main" and a button "Go" of one code; `damage`
// changes the built bytes.
struct Small {
  ImageBuilder b;
  int tv, main, button, list, code;
  // The handles are kept so that a damage function can ask the builder for the offset of each
  // record. Each step needs the handle of an earlier one, so the list comes before its button.
  Small() {
    tv = b.device(TopList::H, "TV");
    main = b.panel(tv, "Main");
    code = codeOf(b, kPredefined[0]);
    list = b.actionList({irAction(code), irAction(code)});
    button = b.button(main, "Go", list);
  }
};

std::vector<uint8_t> damaged(const std::function<void(Small&, BuiltImage&)>& damage) {
  // A new image for each damage, so that no fault carries over into the next file. The build comes
  // first because the damage overwrites finished bytes.
  Small s;
  BuiltImage image = s.b.build();
  damage(s, image);
  return image.bytes;
}

void writeWalkCorpus(Corpus& corpus, const std::vector<Learned>& learned) {
  for (uint32_t flags : {0u, 0x100u, 0x800u, 0x900u, 0x40000u, 0x40100u, 0x40800u}) {
    char name[64];
    // The flags are part of the name in hex, such as every-type-flags-40100, so each layout has a
    // file of its own.
    std::snprintf(name, sizeof name, "every-type-flags-%X", flags);
    corpus.write(name, everyType(flags, learned).bytes);
  }
  const BuiltImage full = everyType(0, learned);
  for (size_t cut : {0, 47, 64, 100, 300}) {
    BuiltImage image = full;
    // The cut is a share in thousandths plus the same number of bytes. For a full image of 2000
    // bytes, 47 gives 94 + 47 = 141 and 300 gives 600 + 300 = 900; 0 leaves nothing.
    image.truncateTo(static_cast<uint32_t>(full.bytes.size() * cut / 1000 + cut));
    corpus.write("truncated-" + std::to_string(image.bytes.size()), image.bytes);
  }
  for (const Learned& code : learned) {
    ImageBuilder b;
    const int dev = b.device(TopList::H, code.protocol);
    b.keySlot(dev, 0, b.actionList({irAction(learnedOf(b, code.code, code.protocol))}));
    // Named by protocol alone, which is unique only because main asks for a single shape for this
    // folder.
    corpus.write("learned-" + code.protocol, b.build().bytes);
  }

  using Damage = std::function<void(Small&, BuiltImage&)>;
  // Offsets are relative to a record. A device or panel starts with its next pointer, so its own
  // offset there makes a loop. In a panel, 9 is the copy of the child count and 18 the type byte
  // of the first child (10 + 8). In an action list, 3 and 7 are the two words of the first action,
  // which starts at 2.
  const std::pair<const char*, Damage> faults[] = {
      {"device-chain-loop",
       [](Small& s, BuiltImage& i) { i.setBe32(s.b.offsetOf(s.tv), s.b.offsetOf(s.tv)); }},
      {"panel-chain-loop",
       [](Small& s, BuiltImage& i) { i.setBe32(s.b.offsetOf(s.main), s.b.offsetOf(s.main)); }},
      {"panel-count-mismatch",
       [](Small& s, BuiltImage& i) { i.setByte(s.b.offsetOf(s.main) + 9, 7); }},
      {"child-type-2", [](Small& s, BuiltImage& i) { i.setByte(s.b.offsetOf(s.main) + 18, 2); }},
      {"action-list-count-mismatch",
       [](Small& s, BuiltImage& i) { i.setByte(s.b.offsetOf(s.list) + 1, 9); }},
      {"action-first-word",
       [](Small& s, BuiltImage& i) { i.setBe32(s.b.offsetOf(s.list) + 3, 1); }},
      {"action-code-at-0", [](Small& s, BuiltImage& i) { i.setBe32(s.b.offsetOf(s.list) + 7, 0); }},
      {"ir-length-mismatch", [](Small& s, BuiltImage& i) { i.setBe16(s.b.offsetOf(s.code), 30); }},
      {"ir-once-over-3ff",
       [](Small& s, BuiltImage& i) { i.setBe16(s.b.offsetOf(s.code) + 10, 0x400); }},
      {"ir-code-straddles-end",
       [](Small& s, BuiltImage& i) {
         // Ten bytes before the end is less than the shortest IR code head, 14 bytes, so the
         // record starts inside the image but cannot be whole.
         i.setBe32(s.b.offsetOf(s.list) + 7, static_cast<uint32_t>(i.bytes.size() - 10));
       }},
      {"text-pointer-past-end",
       [](Small& s, BuiltImage& i) { i.setBe32(s.b.offsetOf(s.tv) + 4, 0x7FFFFF00); }},
      {"text-pointer-bit-31",
       [](Small& s, BuiltImage& i) {
         // Without bit 31 the value would point six bytes before the end, inside the image.
         i.setBe32(s.b.offsetOf(s.tv) + 4, 0x80000000u | static_cast<uint32_t>(i.bytes.size() - 6));
       }},
      {"text-at-last-byte",
       [](Small& s, BuiltImage& i) {
         i.setBe32(s.b.offsetOf(s.button) + 8, static_cast<uint32_t>(i.bytes.size() - 1));
         // The text now starts on the last byte of the image, and that byte is 0, so there is
         // nothing to read after it.
         i.setByte(static_cast<uint32_t>(i.bytes.size() - 1), 0);
       }},
      {"button-read-as-frame",
       [](Small& s, BuiltImage& i) { i.setByte(s.b.offsetOf(s.main) + 18, 0); }},
  };
  for (const auto& [name, damage] : faults) corpus.write(name, damaged(damage));

  {  // a frame inside itself
    ImageBuilder b;
    const int panel = b.panel(b.device(TopList::H, "TV"), "Main");
    const int outer = b.frame(panel);
    // The inner frame gets its own parent as a child, with type byte 0 for a frame.
    b.child(b.frame(outer), 0, outer);
    corpus.write("frame-loop", b.build().bytes);
  }
  {  // a frame whose two child counts differ
    ImageBuilder b(0x100);
    const int frame = b.frame(b.panel(b.device(TopList::H, "TV"), "Main"));
    b.button(frame, "Hidden", b.actionList({irAction(codeOf(b, kPredefined[1]))}));
    BuiltImage image = b.build();
    // Offset 22 is the copied count only where the frame head is 21 bytes long, so it belongs with
    // the flags given to this builder; with a head of 18 it would be 19.
    image.setByte(b.offsetOf(frame) + 22, 3);
    corpus.write("frame-count-mismatch", image.bytes);
  }
  {  // 65 frames deep
    ImageBuilder b(0x100);
    int parent = b.panel(b.device(TopList::H, "TV"), "Main");
    // Each new frame becomes the parent of the next, so the button hangs in the innermost one.
    for (int i = 0; i < 65; ++i) parent = b.frame(parent);
    b.button(parent, "Deep", b.actionList({irAction(codeOf(b, kPredefined[8]))}));
    corpus.write("frame-nesting-65", b.build().bytes);
  }
  {  // shared sub-trees: every frame holds the next one twice
    ImageBuilder b;
    int parent = b.panel(b.device(TopList::H, "TV"), "Main");
    for (int i = 0; i < 30; ++i) {
      const int next = b.frame(parent);
      // The frame() call has already entered `next` once; this adds a second entry for it. Thirty
      // levels give 2^30, over a thousand million, paths to the one leaf, although only 30 frames
      // are stored.
      b.child(parent, 0, next);
      parent = next;
    }
    b.button(parent, "Leaf", b.actionList({irAction(codeOf(b, kPredefined[6]))}));
    corpus.write("walk-limit-shared-frames", b.build().bytes);
  }
  {  // devices sharing one chain of damaged panels
    ImageBuilder b;
    std::vector<int> devices, panels;
    for (int i = 0; i < 20; ++i) devices.push_back(b.device(TopList::H, "D"));
    for (int i = 0; i < 60; ++i) panels.push_back(b.panel(devices.front(), "P"));
    BuiltImage image = b.build();
    for (int panel : panels) image.setByte(b.offsetOf(panel) + 9, 1);
    // Offset 60 is the first-panel pointer of layout 0. All 20 devices now lead to the same 60
    // panels, which makes 1200 panel visits, each meeting a count of 0 with a copy of 1.
    for (int device : devices) image.setBe32(b.offsetOf(device) + 60, b.offsetOf(panels.front()));
    corpus.write("walk-limit-shared-panels", image.bytes);
  }
  corpus.write("empty", {});
  // Every pointer read from these 48 bytes is 0, so there is no device to follow.
  corpus.write("header-only", std::vector<uint8_t>(48, 0));
}

// Codes of no known protocol: an IRP row, its bit count and the capture.
struct Generic {
  const char* name;
  const char* irp;
  // Has to equal the width of D in the IRP row, such as 27 for D:27, and the length of fixed_bits
  // where that is given.
  int bits;
  irp_row::Capture capture;
  const char* fixed_bits = nullptr;  // the bits sent, where random ones would not read so
};

irp_row::Capture captured(int frames, int broken, bool cut_start, bool lead_out_lost) {
  irp_row::Capture c;
  c.frames = frames;
  c.jitter = 0.04;
  c.skew_us = 50;
  c.broken_marks = broken;
  c.cut_start = cut_start;
  c.lead_out_lost = lead_out_lost;
  // A single frame takes kOnce; from two frames on it is kFirstOnce.
  c.layout = frames > 1 ? irp_row::Layout::kFirstOnce : irp_row::Layout::kOnce;
  return c;
}

// As a remote definition stores a code: no jitter, no skew.
irp_row::Capture exact(irp_row::Capture c) {
  c.jitter = 0;
  c.skew_us = 0;
  return c;
}

const Generic kGeneric[] = {
    {"generic-PW27", "{38k,600,msb}<1,-5.7|2.3,-5.7>(D:27,-36m)+", 27,
     captured(7, 2, false, false)},
    {"generic-PD24-ditto", "{38k,560,msb}<1,-1|1,-3>(8,-4,D:24,1,-40m,(8,-2,1,-90m)*)", 24,
     captured(3, 0, false, false)},
    {"generic-PD200", "{38k,430,msb}<1,-1|1,-3>(8,-4,D:200,1,-20m)+", 200,
     captured(1, 0, false, true)},
    {"generic-BP16", "{36k,500,msb}<1,-1|-1,1>(D:16,-30m)+", 16, captured(4, 1, true, false)},
    {"generic-PP4-32", "{38k,300,msb}<1,-2|1,-3|1,-4|1,-5>(D:32,1,-20m)+", 32,
     captured(3, 0, true, false)},
    {"generic-PP16-64",
     "{38k,1,msb}<200,-700|200,-850|200,-1000|200,-1150|200,-1300|200,-1450|200,-1600|200,-1750|"
     "200,-1900|200,-2050|200,-2200|200,-2350|200,-2500|200,-2650|200,-2800|200,-2950>"
     "(1600,-4000,D:64,200,-30m)+",
     64, captured(2, 0, false, false)},
    {"generic-NRZ-runs", "{38k,700,msb}<-1|1>(D:39,-100m)+", 39, captured(1, 0, false, false),
     "110010100100001000110101001100001100001"},
    {"generic-PD48-sent-again-5ms", "{38k,600,msb}<1,-1|1,-3>(7.5,-7.5,D:48,1,-5.2m)+", 48,
     captured(2, 0, false, false), "111111111111011111110011111111011111111010111111"},
    {"generic-PD21-three-pair-dittos",
     "{38k,750,msb}<1,-1|1,-2>(3,-1,D:21,1,-50m,(3,-1,1,-2,1,-50m)*)", 21,
     captured(5, 0, false, false)},
    {"generic-PD8-space-first", "{38k,850,msb}<1,-1|1,-4>(8,-4,D:7,1,-100m)+", 7,
     captured(1, 0, false, false), "0101101"},
    {"generic-PD13-back-to-back", "{39k,560,msb}<1,-1|1,-3>(D:13,1,-8)+", 13,
     captured(6, 0, false, false)},
    {"generic-NRZ20-six-marks", "{38k,800,msb}<-1|1>(D:20,-70m)+", 20,
     exact(captured(1, 0, false, false)), "11101100101110001101"},
    {"generic-NRZ16-lone-zeros", "{38k,800,msb}<-1|1>(D:16,-70m)+", 16,
     exact(captured(1, 0, false, false)), "1110110101101011"},
    {"generic-PD16-back-to-back-lead-in", "{38k,450,msb}<1,-1|1,-3>(10,-5,D:16,1,-8)+", 16,
     captured(3, 0, false, false)},
};

void writeGenericCodes(Corpus& corpus) {
  uint32_t x = 7;
  // Taken by value, so that the jitter of one entry can be changed below without touching the
  // table.
  for (Generic g : kGeneric) {
    std::vector<uint8_t> bits;
    for (int i = 0; i < g.bits; ++i) {
      x = x * 1664525u + 1013904223u;
      // The top bit is used because the low bits of such a generator repeat after short periods.
      // From 7 the first step gives 1025555898, below 2^31, so the first bit is 0.
      bits.push_back(static_cast<uint8_t>(x >> 31));
    }
    if (g.fixed_bits != nullptr) {
      // Replaces the bits after they are drawn, so the generator advances equally and later
      // entries do not depend on whether this one is fixed.
      for (int i = 0; i < g.bits; ++i) bits[static_cast<size_t>(i)] = g.fixed_bits[i] == '1';
    }
    // The sixteen spaces differ by steps of 150 up to 2950. There 0.04 would be 118, more than
    // half a step, while 0.01 is 29.5.
    if (std::string(g.name).find("PP16") != std::string::npos) g.capture.jitter = 0.01;
    se::LearnedCode c;
    if (!irp_row::renderIrpRow(g.irp, bits, g.capture, &c)) continue;
    corpus.write(g.name,
                 decoderInputOf(c.carrier_word, false, c.once_pairs, c.repeat_pairs, c.words));
  }
}

// Codes whose marks are all of one length, other than the protocol's: kept to their start or
// stretched, the decoder reads them by their periods.
void writeAnyMarksCodes(Corpus& corpus) {
  const char* const protocols[] = {"NEC1", "Sony12", "Denon", "JVC", "RECS80", "Panasonic"};
  uint32_t seed = 1;
  for (const char* protocol : protocols) {
    se::FieldLimits limits;
    if (!se::fieldLimits(protocol, &limits)) continue;
    // Two files for each protocol, told apart by their suffix and each with a seed of its own.
    for (const bool stretched : {false, true}) {
      se::IrFields fields;
      fields.device = limits.device / 3;
      fields.function = limits.function / 5 + 1;
      se::EncodeOptions options;
      options.seed = seed++;
      options.distortion.jitter = 0.05;
      if (stretched) {
        options.distortion.skew_us = 300;
      } else {
        options.distortion.every_mark_us = 150;
      }
      se::LearnedCode c;
      if (!se::encodeLearnedCode(protocol, fields, options, &c)) continue;
      corpus.write(std::string("anymarks-") + protocol + (stretched ? "-stretched" : "-edge"),
                   decoderInputOf(c.carrier_word, false, c.once_pairs, c.repeat_pairs, c.words));
    }
  }
}

void writeDecoderCorpus(Corpus& corpus, const std::vector<Learned>& learned) {
  int index = 0;
  for (const Learned& code : learned) {
    const se::LearnedCode& c = code.code;
    // The folder holds several shapes of one protocol, so the running index keeps their names
    // apart.
    corpus.write(
        code.protocol + "-" + std::to_string(index++),
        decoderInputOf(c.carrier_word, c.frequency_hz == 0, c.once_pairs, c.repeat_pairs, c.words));
  }
  writeAnyMarksCodes(corpus);
  corpus.write("no-pairs", decoderInputOf(0x6D, false, 0, 0, {}));
  // The word counts here match the pairs, 2 * (4 + 4) = 16; with fewer words parsing would cut the
  // counts.
  corpus.write("zero-durations", decoderInputOf(0x6D, false, 4, 4, Words(16, 0)));
  corpus.write("longest-durations", decoderInputOf(0xFFFF, false, 2, 2, Words(8, 0xFFFF)));
  // Both counts at their 10-bit limit need 2 * (1023 + 1023) = 4092 words.
  corpus.write("most-pairs", decoderInputOf(0x6D, false, 1023, 1023, Words(4092, 21)));
  writeGenericCodes(corpus);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("use: make_corpus DIR\n", stderr);
    return 1;
  }
  const fs::path dir = argv[1];
  Corpus walk(dir / "walk");
  // One shape is enough for the images; the decoder folder below gets four for each protocol.
  writeWalkCorpus(walk, learnedCodes({se::Shape::kOnceAndRepeat}));
  Corpus decoder(dir / "decoder");
  writeDecoderCorpus(decoder, learnedCodes({se::Shape::kOnceAndRepeat, se::Shape::kManyCopies,
                                            se::Shape::kSplitFrame, se::Shape::kRotated}));
  return 0;
}
