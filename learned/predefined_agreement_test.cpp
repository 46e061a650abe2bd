// Predefined codes and learned codes of the same button agree: the built tool,
// with the decoder library built beside it, reads a configuration in which
// each button holds a predefined record and a learned code made from the same
// fields, and both give the same protocol, device, sub-device and function,
// and the same encoded function and signal position where the record has them.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "testing/image_builder.h"
#include "testing/report_rows.h"
#include "testing/signal_encoder.h"
#include "testing/tool_runner.h"

namespace {

using signal_encoder::Distortion;
using signal_encoder::IrFields;
using signal_encoder::LeadOut;
using signal_encoder::Shape;

const std::string kBinary = builtFile(REMTAB_BINARY);

// A button's code: the predefined record type and the encoder's protocol, the
// fields of each frame (Pioneer codes hold two different frames), how the
// learned code is laid out and what the learning did to it.
struct Twin {
  const char* button;
  uint16_t type;
  const char* protocol;
  std::vector<IrFields> frames;
  Shape shape = Shape::kOnceAndRepeat;
  Distortion distortion = {};
};

IrFields fields(uint32_t device, uint32_t subdevice, uint32_t function) {
  IrFields f;
  f.device = device;
  f.subdevice = subdevice;
  f.function = function;
  return f;
}

// The same fields sent with the toggle bit set, as every other press sends them.
IrFields toggled(IrFields f) {
  f.toggle = 1;
  return f;
}

Distortion mildCapture() {
  Distortion d;
  d.jitter = 0.10;
  d.skew_us = 100;
  d.lead_out = LeadOut::kCut;
  d.carrier_offset = 0.01;
  return d;
}

uint16_t bytePair(uint32_t high, uint32_t low) {
  return static_cast<uint16_t>((high & 0xFF) << 8 | (low & 0xFF));
}

// The data words of the predefined record holding the same fields.
std::vector<uint16_t> predefinedWords(const Twin& t) {
  const IrFields& f = t.frames.front();
  auto u16 = [](uint32_t v) { return static_cast<uint16_t>(v); };
  switch (t.type) {
    case 0x5000:
    case 0x6000:
      return {u16(f.device), u16(f.function)};
    case 0x5001:
      return {u16(f.device), u16(f.subdevice), u16(f.function), 0};
    case 0x9000:
      return {u16(f.device), u16(f.subdevice), u16(f.function), u16(255 - f.function)};
    case 0x900A:
    case 0x900B:
      return {bytePair(f.device, f.subdevice), bytePair(f.function, 255 - f.function)};
    default: {  // 0x900E: one group of four bytes per frame
      std::vector<uint16_t> words;
      for (const IrFields& g : t.frames) {
        words.push_back(bytePair(g.device, g.subdevice));
        words.push_back(bytePair(g.function, 255 - g.function));
      }
      return words;
    }
  }
}

// The carrier word that the predefined rules expect (Pioneer: about 40 kHz).
uint16_t predefinedCarrier(uint16_t type) {
  if (type == 0x900E) return 0x0068;
  if (type >= 0x9000) return 0x006D;
  return 0x0073;
}

// The learned code: each frame encoded on its own, the first frame's code
// followed by the further frames as its repeat part.
IrCodeParts learnedRecord(const Twin& t) {
  signal_encoder::EncodeOptions options;
  options.distortion = t.distortion;
  IrCodeParts parts;
  parts.name = "learned";
  parts.type = t.distortion.no_carrier ? 0x0001 : 0x0000;
  for (size_t k = 0; k < t.frames.size(); ++k) {
    options.shape = t.frames.size() == 1 ? t.shape
                    : k == 0             ? Shape::kSingleFrame
                                         : Shape::kRepeatFramesOnly;
    options.seed = static_cast<uint32_t>(k + 1);
    signal_encoder::LearnedCode code;
    EXPECT_TRUE(signal_encoder::encodeLearnedCode(t.protocol, t.frames[k], options, &code))
        << t.button;
    parts.carrier = code.carrier_word;
    const auto split = code.words.begin() + 2 * code.once_pairs;
    std::vector<uint16_t>& part = k == 0 ? parts.once : parts.repeat;
    part.insert(part.end(), code.words.begin(), split);
    parts.repeat.insert(parts.repeat.end(), split, code.words.end());
  }
  return parts;
}

// One panel, a button per twin holding the predefined record, then the learned code.
BuiltImage twinsConfig(const std::vector<Twin>& twins) {
  ImageBuilder b;
  const int panel = b.panel(b.device(TopList::H, "Twins"), "Codes");
  for (const Twin& t : twins) {
    const std::vector<uint16_t> words = predefinedWords(t);
    const int predefined = b.irCode("predefined", t.type, predefinedCarrier(t.type), {}, words);
    const int learned = b.irCode(learnedRecord(t));
    b.button(panel, t.button, b.actionList({irAction(predefined), irAction(learned)}));
  }
  return b.build();
}

std::vector<std::string> fieldsOf(const std::string& row) {
  std::vector<std::string> out(1);
  for (const char c : row) {
    if (c == '\t') {
      out.emplace_back();
    } else {
      out.back() += c;
    }
  }
  out.resize(kColumnCount);
  return out;
}

// Rows by button, then by code name, in report order.
using RowsByCode =
    std::map<std::string, std::map<std::string, std::vector<std::vector<std::string>>>>;

RowsByCode runTwins(const std::vector<Twin>& twins) {
  TempDir dir;
  writeFile(dir.file("living.cfg"), twinsConfig(twins).bytes);
  const ToolRun run = runTool(kBinary, {"living.cfg"}, dir.path);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out + run.err, "");
  RowsByCode rows;
  for (const std::string& row : reportRows(withoutHostLineEnds(readFile(dir.file("living.txt"))))) {
    const std::vector<std::string> f = fieldsOf(row);
    rows[f[Key]][f[Function]].push_back(f);
  }
  return rows;
}

void expectAgreement(const std::vector<Twin>& twins) {
  RowsByCode rows = runTwins(twins);
  for (const Twin& t : twins) {
    SCOPED_TRACE(t.button);
    const auto& predefined = rows[t.button]["predefined"];
    const auto& learned = rows[t.button]["learned"];
    EXPECT_EQ(predefined.size(), t.frames.size());
    EXPECT_EQ(learned.size(), predefined.size());
    if (learned.size() != predefined.size()) continue;
    for (size_t k = 0; k < predefined.size(); ++k) {
      SCOPED_TRACE(k);
      for (const Column c : {Protocol, Device, SubDev, OBC}) {
        EXPECT_EQ(learned[k][c], predefined[k][c]) << "column " << c;
      }
      for (const Column c : {EFC, Decode}) {
        if (predefined[k][c].empty()) continue;
        EXPECT_EQ(learned[k][c], predefined[k][c]) << "column " << c;
      }
    }
  }
}

TEST(ToolAgreement, NecFamily) {
  Twin distortedNec1 = {"NEC1 bytes, captured", 0x900A, "NEC1", {fields(0x12, 0x34, 0x56)}};
  distortedNec1.distortion = mildCapture();
  Twin distortedPioneer = {
      "Pioneer, captured", 0x900E, "Pioneer", {fields(0xA0, 0x5F, 0x08), fields(0xA1, 0x5F, 0x40)}};
  distortedPioneer.distortion = mildCapture();
  distortedPioneer.distortion.carrier_offset = -0.005;
  expectAgreement({
      {"NEC1 bytes", 0x900A, "NEC1", {fields(4, 7, 18)}},
      {"NEC1 bytes, S = 255 - D", 0x900A, "NEC1", {fields(4, 251, 8)}},
      {"NEC1 bytes, function 0", 0x900A, "NEC1", {fields(0, 0, 0)}, Shape::kManyCopies},
      distortedNec1,
      {"NEC1 words", 0x9000, "NEC1", {fields(4, 7, 0x12)}},
      {"NEC1 words, S = 255 - D", 0x9000, "NEC1", {fields(0, 255, 255)}},
      {"NEC1 words, high bytes", 0x9000, "NEC1", {fields(200, 131, 128)}},
      {"NEC2", 0x900B, "NEC2", {fields(0, 64, 18)}},
      {"NEC2, S = 255 - D", 0x900B, "NEC2", {fields(160, 95, 254)}, Shape::kRepeatOnly},
      {"NEC2, many copies", 0x900B, "NEC2", {fields(255, 1, 1)}, Shape::kManyCopies},
      {"Pioneer", 0x900E, "Pioneer", {fields(0xA0, 0x5F, 0x08), fields(0xA1, 0x5F, 0x40)}},
      {"Pioneer, second group S = 255 - D",
       0x900E,
       "Pioneer",
       {fields(0xAA, 0x10, 0x1C), fields(0xA5, 0x5A, 0x99)}},
      distortedPioneer,
  });
}

TEST(ToolAgreement, Rc5AndRc6) {
  Twin distortedRc5 = {"RC5, captured", 0x5000, "RC5", {fields(5, 0, 53)}};
  distortedRc5.distortion = mildCapture();
  Twin distortedRc6 = {"RC6, captured", 0x6000, "RC6", {fields(4, 0, 204)}, Shape::kRepeatOnly};
  distortedRc6.distortion = mildCapture();
  Twin noCarrierRc5x = {"RC5x, no carrier", 0x5001, "RC5x", {fields(16, 5, 48)}};
  noCarrierRc5x.distortion.no_carrier = true;
  expectAgreement({
      {"RC5", 0x5000, "RC5", {fields(0, 0, 12)}},
      {"RC5, upper functions", 0x5000, "RC5", {fields(31, 0, 127)}, Shape::kRepeatOnly},
      {"RC5, device 20", 0x5000, "RC5", {fields(20, 0, 64)}, Shape::kManyCopies},
      {"RC5, toggled", 0x5000, "RC5", {toggled(fields(7, 0, 1))}},
      distortedRc5,
      {"RC5x", 0x5001, "RC5x", {fields(16, 5, 48)}},
      {"RC5x, all ones", 0x5001, "RC5x", {fields(31, 127, 63)}, Shape::kRepeatOnly},
      {"RC5x, sub-device below 64", 0x5001, "RC5x", {fields(3, 10, 0)}},
      {"RC5x, toggled", 0x5001, "RC5x", {toggled(fields(0, 64, 33))}, Shape::kManyCopies},
      noCarrierRc5x,
      {"RC6", 0x6000, "RC6", {fields(0, 0, 12)}},
      {"RC6, all ones", 0x6000, "RC6", {fields(255, 0, 255)}},
      {"RC6, device 4", 0x6000, "RC6", {fields(4, 0, 204)}, Shape::kManyCopies},
      {"RC6, toggled", 0x6000, "RC6", {toggled(fields(128, 0, 1))}},
      distortedRc6,
  });
}

}  // namespace
