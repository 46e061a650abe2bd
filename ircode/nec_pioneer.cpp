// NEC and Pioneer predefined codes (types 0x9000, 0x900A, 0x900B, 0x900E): a
// device, a sub-device and a function byte followed by its complement.
#include "ircode/nec_pioneer.h"

#include <cstdio>
#include <string>

#include "report/function_code.h"

namespace {

// Data of the record, D[i] the 16-bit words and B[j] the bytes (B[2i] is the
// high byte of D[i]):
//   0x9000         D[0] device, D[1] sub-device, D[2] function, D[3] its complement
//   0x900A/0x900B  B[0] device, B[1] sub-device, B[2] function, B[3] its complement
//   0x900E         the same four bytes twice: B[0..3], then B[4..7]
// A function and its complement add up to 255. A sub-device that adds up to
// 255 with its device is not shown.
constexpr uint32_t kComplementSum = 255;
constexpr uint32_t kWordPairs = 2;             // least n of 0x9000 and 0x900E
constexpr uint32_t kBytePairs = 1;             // least n of 0x900A and 0x900B
constexpr uint16_t kPioneerCarrierLow = 102;   // about 40.6 kHz
constexpr uint16_t kPioneerCarrierHigh = 106;  // about 39.1 kHz

// The type and carrier words lie 8 and 6 bytes before the first data word.
std::string headerSummary(const PredefinedCode& code, uint32_t leastPairs) {
  const ConfigImage& image = code.image;
  std::string summary =
      formatted("{%04X.%X}", be16At(image, code.data - 8), be16At(image, code.data - 6));
  if (code.pairs > leastPairs) appendFormatted(summary, " {len=%u}", code.pairs);
  return summary;
}

void setNumbers(Report& report, uint32_t device, uint32_t subDevice, uint32_t function) {
  setSlotf(report, Device, "%u", device);
  if (device + subDevice != kComplementSum) setSlotf(report, SubDev, "%u", subDevice);
  setSlotf(report, OBC, "%u", function);
  setSlot(report, EFC, efcText({necEfc(static_cast<int>(function))}));
}

FrameFields necFields(uint32_t device, uint32_t subDevice, uint32_t function) {
  FrameFields fields;
  fields.set('D', static_cast<int32_t>(device)).set('S', static_cast<int32_t>(subDevice));
  return fields.set('F', static_cast<int32_t>(function));
}

bool bytesComplement(const ConfigImage& image, uint32_t at) {
  return uint32_t{byteAt(image, at)} + byteAt(image, at + 1) == kComplementSum;
}

}  // namespace

bool interpretNecWords(const PredefinedCode& code, const char* protocol, Report& report) {
  if (code.pairs < kWordPairs) return false;
  const ConfigImage& image = code.image;
  const uint32_t data = code.data;
  if (uint32_t{be16At(image, data + 4)} + be16At(image, data + 6) != kComplementSum) return false;
  setSlot(report, Protocol, protocol);
  setSlot(report, Misc, headerSummary(code, kWordPairs));
  setNumbers(report, be16At(image, data), be16At(image, data + 2), be16At(image, data + 4));
  setRenderedForm(
      code, protocol,
      {necFields(be16At(image, data), be16At(image, data + 2), be16At(image, data + 4))},
      carrierHz(carrierWordOf(code)), report);
  writeRow(report);
  return true;
}

bool interpretNecBytes(const PredefinedCode& code, const char* protocol, Report& report) {
  if (code.pairs < kBytePairs) return false;
  const ConfigImage& image = code.image;
  const uint32_t data = code.data;
  if (!bytesComplement(image, data + 2)) return false;
  setSlot(report, Protocol, protocol);
  setSlot(report, Misc, headerSummary(code, kBytePairs));
  setNumbers(report, byteAt(image, data), byteAt(image, data + 1), byteAt(image, data + 2));
  setRenderedForm(
      code, protocol,
      {necFields(byteAt(image, data), byteAt(image, data + 1), byteAt(image, data + 2))},
      carrierHz(carrierWordOf(code)), report);
  writeRow(report);
  return true;
}

bool interpretPioneer(const PredefinedCode& code, Report& report) {
  if (code.pairs < kWordPairs) return false;
  const ConfigImage& image = code.image;
  const uint32_t data = code.data;
  const uint16_t carrier = be16At(image, data - 6);
  if (!bytesComplement(image, data + 2) || !bytesComplement(image, data + 6) ||
      carrier < kPioneerCarrierLow || carrier > kPioneerCarrierHigh) {
    return false;
  }
  const std::string summary = headerSummary(code, kWordPairs);
  // The code holds two frames: its learned form sends one after the other.
  setRenderedForm(
      code, "Pioneer",
      {necFields(byteAt(image, data), byteAt(image, data + 1), byteAt(image, data + 2)),
       necFields(byteAt(image, data + 4), byteAt(image, data + 5), byteAt(image, data + 6))},
      carrierHz(carrier), report);
  for (uint32_t group = 0; group < 2; ++group) {
    const uint32_t at = data + 4 * group;
    setSlot(report, Protocol, "Pioneer");
    setSlot(report, Misc, summary);
    setSlotf(report, Decode, "%u_34", 34 * group);
    setNumbers(report, byteAt(image, at), byteAt(image, at + 1), byteAt(image, at + 2));
    writeRow(report);
  }
  return true;
}
