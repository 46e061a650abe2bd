// Type 0x8000 predefined codes: a device type, a device number and a function.
#include "ircode/device_type.h"

namespace {

// Data words of the record, each shown whole in decimal:
//   word 0 device-type index (1..15 named, any other value shown as a number)
//   word 1 device, word 2 function (OBC); words after these are not shown.
constexpr uint32_t kLeastPairs = 2;

constexpr const char* kDeviceTypeNames[] = {
    nullptr, "A. Proc", "Cable",  "CD",   "CDR",   "DBS", "DVD", "FlatTV",
    "Home",  "LD",      "PreAmp", "Tape", "Tuner", "TV",  "VCR", "WebTV",
};
constexpr uint16_t kLastNamedType = 15;

void setDeviceTypeProtocol(Report& report, uint16_t index) {
  if (index >= 1 && index <= kLastNamedType) {
    setSlotf(report, Protocol, "udb-%s", kDeviceTypeNames[index]);
  } else {
    setSlotf(report, Protocol, "udb-%d", index);
  }
}

}  // namespace

bool interpretDeviceType(const PredefinedCode& code, Report& report) {
  const uint32_t n = code.pairs;
  if (n < kLeastPairs) return false;
  setDeviceTypeProtocol(report, be16At(code.image, code.data));
  setSlotf(report, Device, "%d", be16At(code.image, code.data + 2));
  setSlotf(report, OBC, "%d", be16At(code.image, code.data + 4));
  if (n > kLeastPairs) setSlotf(report, Misc, "{len=%u}", n);
  writeRow(report);
  return true;
}
