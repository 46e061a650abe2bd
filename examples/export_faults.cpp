// The codes of the export faults' configuration.
#include "examples/export_faults.h"

#include "testing/signal_encoder.h"

namespace {

using signal_encoder::EncodeOptions;
using signal_encoder::LearnedCode;

LearnedCode encoded(const char* protocol, const signal_encoder::IrFields& fields,
                    const EncodeOptions& options) {
  LearnedCode code;
  signal_encoder::encodeLearnedCode(protocol, fields, options, &code);
  return code;
}

// The code stored with `carrier` in place of its own carrier word.
int learnedAt(ImageBuilder& b, const char* name, uint16_t carrier, const LearnedCode& code) {
  // once_pairs counts mark and space pairs, two words each, so with 1 once pair the first 2 words
  // are the once part and the rest repeat.
  const auto split = code.words.begin() + 2 * code.once_pairs;
  return b.irCode(name, 0x0000, carrier, {code.words.begin(), split}, {split, code.words.end()});
}

void addButton(ImageBuilder& b, int panel, const char* name, int code) {
  b.button(panel, name, b.actionList({irAction(code)}));
}

}  // namespace

BuiltImage buildExportFaults() {
  ImageBuilder b;
  const int damaged = b.panel(b.device(TopList::H, "Damaged"), "Codes");
  // Carrier word 0xC067 is 49255 units of about 0.241 us, a period of 11.9 ms; 0xFFFF such periods
  // last about 779 s.
  addButton(b, damaged, "Broken", b.irCode("Broken", 0x0000, 0xC067, {}, {0x0005, 0xFFFF}));
  // At the same 11.9 ms period, 0x0700 (1792) periods make about 21 s.
  addButton(b, damaged, "Long gap", b.irCode("Long gap", 0x0001, 0xC067, {}, {0x0005, 0x0700}));
  EncodeOptions lostLeadOut;
  lostLeadOut.shape = signal_encoder::Shape::kSingleFrame;
  lostLeadOut.distortion.lead_out = signal_encoder::LeadOut::kMissing;
  const LearnedCode sony = encoded("Sony12", {1, 0, 21}, lostLeadOut);
  addButton(b, damaged, "Sony lead-out lost", learnedAt(b, "Sony", sony.carrier_word, sony));
  // Durations are in microseconds, all in the repeat part; the final space of 3400 is little
  // longer than the 2700 inside the frame.
  const LearnedCode shortEnd =
      signal_encoder::learnedCodeFromDurations({}, {900, 1500, 500, 2700, 700, 3400}, 38000);
  addButton(b, damaged, "Short end", learnedAt(b, "Short end", shortEnd.carrier_word, shortEnd));

  // One receiver's codes, learned at carriers a few percent apart.
  const int tv = b.panel(b.device(TopList::H, "TV"), "Main");
  // A larger word means a lower carrier: 0x006D gives about 38,029 Hz and 0x0069 about 39,477 Hz.
  const uint16_t carriers[] = {0x006D, 0x006C, 0x006B, 0x0069};
  const char* keys[] = {"+", "-", "?", "Power"};
  for (int i = 0; i < 4; ++i) {
    // Functions 16 to 19 keep the four keys distinct. Only the carrier word is replaced, so the
    // same period counts stand for slightly different times.
    const LearnedCode nec = encoded("NEC1", {4, 7, static_cast<uint32_t>(16 + i)}, {});
    addButton(b, tv, keys[i], learnedAt(b, keys[i], carriers[i], nec));
  }

  // RC5 codes, one with the carrier word 0.
  const int vcr = b.panel(b.device(TopList::H, "VCR"), "Main");
  // Type 0x5000 holds device and function numbers, here 5 and 53, instead of burst timings, so a
  // carrier word of 0 leaves the data intact.
  addButton(b, vcr, "Play", b.irCode("Play", 0x5000, 0x0000, {}, {5, 53}));
  addButton(b, vcr, "Stop", b.irCode("Stop", 0x5000, 0x0073, {}, {5, 54}));
  return b.build();
}
