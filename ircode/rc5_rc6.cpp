// RC5, RC5x and RC6 predefined codes (types 0x5000, 0x5001, 0x6000).
#include "ircode/rc5_rc6.h"

namespace {

// Data words of the record, each shown whole in decimal:
//   RC5, RC6:  word 0 device, word 1 function (OBC)
//   RC5x:      word 0 device, word 1 sub-device, word 2 function (OBC)
// Further words are not shown; their presence gives Misc "{len=n}".
struct RcForm {
  const char* protocol;
  uint32_t leastPairs;
  bool hasSubDev;
};

// A record whose carrier word is 0 gives no carrier of its own: the code is
// rendered at the protocols' own 36 kHz (the decoder library's usual 38 kHz
// would split a device's codes between two carriers).
constexpr int32_t kRcCarrierHz = 36000;

constexpr RcForm kRc5 = {"RC5", 1, false};
constexpr RcForm kRc5x = {"RC5x", 2, true};
constexpr RcForm kRc6 = {"RC6", 1, false};

// The record's numbers as the protocol's fields, the toggle 0.
void renderRc(const PredefinedCode& code, const RcForm& form, Report& report) {
  const auto word = [&](uint32_t index) {
    return int32_t{be16At(code.image, code.data + 2 * index)};
  };
  FrameFields fields;
  fields.set('D', word(0)).set('T', 0);
  if (form.hasSubDev) fields.set('S', word(1));
  fields.set('F', word(form.hasSubDev ? 2 : 1));
  const int32_t ownHz = carrierHz(carrierWordOf(code));
  setRenderedForm(code, form.protocol, {fields}, ownHz > 0 ? ownHz : kRcCarrierHz, report);
}

bool interpretRc(const PredefinedCode& code, const RcForm& form, Report& report) {
  const uint32_t n = code.pairs;
  if (n < form.leastPairs) return false;
  uint32_t word = code.data;
  setSlot(report, Protocol, form.protocol);
  setSlotf(report, Device, "%d", be16At(code.image, word));
  word += 2;
  if (form.hasSubDev) {
    setSlotf(report, SubDev, "%d", be16At(code.image, word));
    word += 2;
  }
  setSlotf(report, OBC, "%d", be16At(code.image, word));
  renderRc(code, form, report);
  if (n > form.leastPairs) setSlotf(report, Misc, "{len=%u}", n);
  writeRow(report);
  return true;
}

}  // namespace

bool interpretRc5(const PredefinedCode& code, Report& report) {
  return interpretRc(code, kRc5, report);
}

bool interpretRc5x(const PredefinedCode& code, Report& report) {
  return interpretRc(code, kRc5x, report);
}

bool interpretRc6(const PredefinedCode& code, Report& report) {
  return interpretRc(code, kRc6, report);
}
