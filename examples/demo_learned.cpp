// The demo's learned codes, made by the signal encoder from fixed fields with
// a fixed capture distortion, so that the demo file is the same on every build.
#include "examples/demo_learned.h"

#include <cstdint>
#include <vector>

#include "testing/irp_row.h"
#include "testing/signal_encoder.h"

namespace {

using signal_encoder::IrFields;
using signal_encoder::Shape;

struct DemoLearned {
  const char* button;
  const char* protocol;  // the encoder's protocol
  IrFields fields;       // device, sub-device, function, toggle, extra
  Shape shape = Shape::kOnceAndRepeat;
  double jitter = 0.06;  // XMP and Nokia32 are read only from accurate captures
};

const DemoLearned kDemoLearned[] = {
    {"NEC1 with ditto: D4 S7 F18", "NEC1", {4, 7, 18}},
    {"NEC1, S = 255 - D: D4 S251 F8", "NEC1", {4, 251, 8}},
    {"NEC2: D0 S64 F18", "NEC2", {0, 64, 18}, Shape::kRepeatOnly},
    {"NECx2: D7 S7 F2", "NECx2", {7, 7, 2}},
    {"NEC1-f16: D1 S2 F3 E4", "NEC1-f16", {1, 2, 3, 0, 4}},
    {"RC5: D0 F12 T1", "RC5", {0, 0, 12, 1}, Shape::kManyCopies},
    {"RC5x: D16 S5 F48", "RC5x", {16, 5, 48}},
    {"RC6: D4 F204", "RC6", {4, 0, 204}},
    {"MCE: D15 F13", "MCE", {15, 0, 13}},
    {"Sony12: D1 F21", "Sony12", {1, 0, 21}, Shape::kManyCopies},
    {"Sony15: D151 F26", "Sony15", {151, 0, 26}},
    {"Sony20: D26 S73 F57", "Sony20", {26, 73, 57}},
    {"JVC: D3 F23", "JVC", {3, 0, 23}},
    {"Panasonic: D128 S0 F61", "Panasonic", {128, 0, 61}},
    {"Panasonic2: D128 S1 F2 X3", "Panasonic2", {128, 1, 2, 0, 3}},
    {"Denon-K: D4 S1 F2000", "Denon-K", {4, 1, 2000}},
    {"Denon: D2 F225", "Denon", {2, 0, 225}},
    {"Sharp: D1 F146", "Sharp", {1, 0, 146}},
    {"Samsung36: D7 S7 F2 E1", "Samsung36", {7, 7, 2, 0, 1}},
    {"RCA: D15 F84", "RCA", {15, 0, 84}},
    {"Mitsubishi: D71 F3", "Mitsubishi", {71, 0, 3}},
    {"Aiwa: D118 S0 F1", "Aiwa", {118, 0, 1}},
    {"Proton: D1 F20", "Proton", {1, 0, 20}},
    {"DirecTV, stored rotated: D12 F20", "DirecTV", {12, 0, 20}, Shape::kRotated},
    {"Emerson: D36 F17", "Emerson", {36, 0, 17}},
    {"Dish_Network: D1 S3 F17", "Dish_Network", {1, 3, 17}},
    {"G.I.Cable: D4 F12", "G.I.Cable", {4, 0, 12}},
    {"NRC17: D1 S0 F10", "NRC17", {1, 0, 10}},
    {"RECS80: D2 F20 T0", "RECS80", {2, 0, 20}},
    {"Thomson: D3 F85 T1", "Thomson", {3, 0, 85, 1}},
    {"Bose: F72", "Bose", {0, 0, 72}},
    {"Zenith, 7 function bits: D7 S1 F90", "Zenith", {7, 1, 90}},
    {"Samsung20: D33 S12 F140", "Samsung20", {33, 12, 140}},
    {"Velleman: D5 F33 T1", "Velleman", {5, 0, 33, 1}},
    {"Panasonic_Old: D21 F44", "Panasonic_Old", {21, 0, 44}},
    {"Kaseikyo, maker code 0x4353: D1 S32 F151", "Kaseikyo", {1, 32, 151, 0, 0x4353}},
    {"Nokia32: D38 S127 F16 T0 X6", "Nokia32", {38, 127, 16, 0, 6}, Shape::kOnceAndRepeat, 0.02},
    {"XMP, maker 0x44: D26 S91 F78", "XMP", {26, 91, 78, 0, 0x44}, Shape::kOnceAndRepeat, 0.005},
};

// What the learning hardware did: a little jitter, marks a little long.
signal_encoder::Distortion mildCapture() {
  signal_encoder::Distortion d;
  d.jitter = 0.06;
  d.skew_us = 50;
  d.carrier_offset = 0.004;
  return d;
}

std::vector<uint16_t> wordsOf(const signal_encoder::LearnedCode& code, bool once) {
  const auto split = code.words.begin() + 2 * code.once_pairs;
  return once ? std::vector<uint16_t>(code.words.begin(), split)
              : std::vector<uint16_t>(split, code.words.end());
}

// Encodes one press; `seed` picks the jitter of each duration.
signal_encoder::LearnedCode encoded(const char* protocol, const IrFields& fields, Shape shape,
                                    const signal_encoder::Distortion& distortion, uint32_t seed) {
  signal_encoder::EncodeOptions options;
  options.shape = shape;
  options.distortion = distortion;
  options.seed = seed;
  signal_encoder::LearnedCode code;
  signal_encoder::encodeLearnedCode(protocol, fields, options, &code);
  return code;
}

int learnedCode(ImageBuilder& b, const char* name, uint16_t type,
                const signal_encoder::LearnedCode& code) {
  return b.irCode(name, type, code.carrier_word, wordsOf(code, true), wordsOf(code, false));
}

void addButton(ImageBuilder& b, int panel, const char* name, int code) {
  b.button(panel, name, b.actionList({irAction(code)}));
}

// Codes that show more than one protocol per button: a Pioneer code holding
// two different frames (two decodes), a code learned without carrier (type
// 0x0001), and a lone NEC frame whose lead-out was lost (a decode with a
// repair note; one frame does not tell NEC1 from NEC2).
void addSpecialCodes(ImageBuilder& b, int panel, uint32_t seed) {
  const signal_encoder::Distortion capture = mildCapture();
  const signal_encoder::LearnedCode first =
      encoded("Pioneer", {160, 95, 8}, Shape::kSingleFrame, capture, seed);
  const signal_encoder::LearnedCode second =
      encoded("Pioneer", {161, 95, 64}, Shape::kRepeatFramesOnly, capture, seed + 1);
  const char* pioneer = "Pioneer, two frames: D160 F8, D161 S95 F64";
  addButton(
      b, panel, pioneer,
      b.irCode(pioneer, 0x0000, first.carrier_word, wordsOf(first, true), wordsOf(second, false)));

  signal_encoder::Distortion noCarrier = capture;
  noCarrier.no_carrier = true;
  const char* sony = "Sony12 without carrier (type 0x0001): D1 F18";
  addButton(b, panel, sony,
            learnedCode(b, sony, 0x0001,
                        encoded("Sony12", {1, 0, 18}, Shape::kOnceAndRepeat, noCarrier, seed + 2)));

  signal_encoder::Distortion lostLeadOut = capture;
  lostLeadOut.lead_out = signal_encoder::LeadOut::kMissing;
  const char* nec = "NEC, one frame, lead-out lost: D32 S16 F12";
  addButton(b, panel, nec,
            learnedCode(b, nec, 0x0000,
                        encoded("NEC2", {32, 16, 12}, Shape::kSingleFrame, lostLeadOut, seed + 3)));
}

// A code of no known protocol, as an IRP row of what is sent, its data bits
// in hexadecimal, and the capture: frames sent, marks broken in two.
struct DemoGeneric {
  const char* button;
  const char* irp;
  const char* value;
  int bits;
  int frames;
  int broken_marks;
};

// Two power sockets' buttons differ only in their data bits: the same
// reading's name and IRP shape with different values. One capture broke two
// marks in two, as learners do with these codes.
const DemoGeneric kDemoGeneric[] = {
    {"?PW27 socket A on", "{38k,600,msb}<1,-5.7|2.3,-5.7>(D:27,-36m)+", "2A5F0C3", 27, 7, 0},
    {"?PW27 socket A off, two marks broken", "{38k,600,msb}<1,-5.7|2.3,-5.7>(D:27,-36m)+",
     "2A5F0C5", 27, 7, 2},
    {"?PD24 fan speed", "{38k,400,msb}<1,-1|1,-3>(8,-4,D:24,1,-25m)+", "C03F81", 24, 3, 0},
    {"?PD104 air conditioner 22 cool", "{38k,430,msb}<1,-1|1,-3>(8,-4,D:104,1,-20m)+",
     "23CB260100A40B084000000077", 104, 1, 0},
    {"?PP4-16 lamp dim", "{38k,300,msb}<1,-2|1,-3|1,-4|1,-5>(D:16,1,-20m)+", "1B9C", 16, 3, 0},
    {"?BP16 toy forward", "{36k,500,msb}<1,-1|-1,1>(D:16,-30m)+", "B51C", 16, 4, 0},
};

std::vector<uint8_t> bitsOf(const char* hex, int count) {
  std::vector<uint8_t> bits;
  for (const char* c = hex; *c != '\0'; ++c) {
    const int digit = *c <= '9' ? *c - '0' : *c - 'A' + 10;
    for (int b = 3; b >= 0; --b) bits.push_back(static_cast<uint8_t>((digit >> b) & 1));
  }
  bits.erase(bits.begin(), bits.end() - count);
  return bits;
}

}  // namespace

void addGenericCodes(ImageBuilder& b, int device) {
  const int panel = b.panel(device, "Generic");
  uint32_t seed = 1;
  for (const DemoGeneric& g : kDemoGeneric) {
    irp_row::Capture capture;
    capture.frames = g.frames;
    capture.jitter = 0.05;
    capture.skew_us = 50;
    capture.broken_marks = g.broken_marks;
    capture.seed = seed++;
    signal_encoder::LearnedCode code;
    irp_row::renderIrpRow(g.irp, bitsOf(g.value, g.bits), capture, &code);
    addButton(b, panel, g.button, learnedCode(b, g.button, 0x0000, code));
  }
}

void addLearnedCodes(ImageBuilder& b, int device) {
  const int panel = b.panel(device, "Learned");
  uint32_t seed = 1;
  for (const DemoLearned& code : kDemoLearned) {
    signal_encoder::Distortion capture = mildCapture();
    capture.jitter = code.jitter;
    const signal_encoder::LearnedCode learned =
        encoded(code.protocol, code.fields, code.shape, capture, seed++);
    addButton(b, panel, code.button, learnedCode(b, code.button, 0x0000, learned));
  }
  addSpecialCodes(b, panel, seed);
}
