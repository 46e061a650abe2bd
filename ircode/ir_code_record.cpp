// IR code record, as stored (offsets from the record's first byte):
//   0  length of the whole record in bytes, burst words included
//   2  name pointer
//   6  three extension words, only with header flag 0x40000
//   H-8 type, H-6 carrier, H-4 once count, H-2 repeat count (H = 14 or 20)
//   H  two 16-bit burst words per pair, once pairs first
#include "ircode/ir_code_record.h"

#include <cstdio>
#include <string>

#include "ircode/device_type.h"
#include "ircode/family_7000.h"
#include "ircode/nec_pioneer.h"
#include "ircode/rc5_rc6.h"
#include "learned/learned_code.h"

namespace {

constexpr uint16_t kCountMask = 0x3FF;  // once and repeat counts have ten bits
constexpr int kFallbackDataWords = 6;

struct IrCodeHeader {
  uint16_t length, type, carrier, once, repeat;
  uint32_t data;  // image offset of the first burst word
};

IrCodeHeader readHeader(const WalkState& walk, uint32_t record) {
  const uint32_t words = record + ((walk.headerFlags & kFlagExtensionWords) ? 12 : 6);
  IrCodeHeader header;
  header.length = be16At(walk.image, record);
  header.type = be16At(walk.image, words);
  header.carrier = be16At(walk.image, words + 2);
  header.once = be16At(walk.image, words + 4);
  header.repeat = be16At(walk.image, words + 6);
  header.data = words + 8;
  return header;
}

void setUdb(WalkState& walk, uint32_t record) {
  const uint16_t w1 = be16At(walk.image, record + 6);
  const uint16_t w2 = be16At(walk.image, record + 8);
  const uint16_t w3 = be16At(walk.image, record + 10);
  if (w1 != 0 || w2 != 0 || w3 != 0) setSlotf(*walk.report, UDB, "%X.%X.%X", w1, w2, w3);
}

bool lengthAddsUp(const IrCodeHeader& header, uint32_t record) {
  if ((header.once & ~kCountMask) != 0 || (header.repeat & ~kCountMask) != 0) return false;
  const uint32_t pairs = uint32_t{header.once} + header.repeat;
  return header.length == header.data - record + 4 * pairs;
}

void dispatch(WalkState& walk, const IrCodeHeader& header) {
  const uint32_t n = uint32_t{header.once} + header.repeat;
  switch (header.type) {
    case 0x0000:
    case 0x0001:
      decodeLearnedCode(walk, header.type, header.carrier, header.once, header.repeat, header.data);
      break;
    case 0x5000:
      interpretRc5(walk, n, header.data);
      break;
    case 0x5001:
      interpretRc5x(walk, n, header.data);
      break;
    case 0x6000:
      interpretRc6(walk, n, header.data);
      break;
    case 0x7000:
      interpret7000(walk, n, header.data);
      break;
    case 0x8000:
      interpretDeviceType(walk, n, header.data);
      break;
    case 0x9000:
      interpretNecWords(walk, "NEC1", n, header.data);
      break;
    case 0x900A:
      interpretNecBytes(walk, "NEC1", n, header.data);
      break;
    case 0x900B:
      interpretNecBytes(walk, "NEC2", n, header.data);
      break;
    case 0x900E:
      interpretPioneer(walk, n, header.data);
      break;
    default:
      break;
  }
}

void writeFallbackRow(WalkState& walk, const IrCodeHeader& header) {
  Report& report = *walk.report;
  setSlotf(report, Protocol, "%04X %04X %04X %04X", header.type, header.carrier, header.once,
           header.repeat);
  const uint32_t words = 2 * (uint32_t{header.once} + header.repeat);
  std::string& text = report.row.slots[Protocol].text;
  for (uint32_t k = 0; k < words && k < kFallbackDataWords; ++k) {
    appendFormatted(text, " %04X", be16At(walk.image, header.data + 2 * k));
  }
  writeRow(report);
}

}  // namespace

void interpretIrCode(WalkState& walk, uint32_t record) {
  Report& report = *walk.report;
  setSlot(report, Function, textAt(walk.image, record + 2));
  if (walk.headerFlags & kFlagExtensionWords) setUdb(walk, record);
  const IrCodeHeader header = readHeader(walk, record);
  if (!lengthAddsUp(header, record)) {
    writeErrorRow(report, "ERROR IR length %d(%X,%d,%d)", header.length, header.type, header.once,
                  header.repeat);
  } else {
    countCodeWork(walk, uint32_t{header.once} + header.repeat);
    dispatch(walk, header);
    if (!isSlotSet(report, Protocol)) writeFallbackRow(walk, header);
  }
  unsetSlot(report, Protocol);
  unsetSlot(report, UDB);
  unsetSlot(report, Function);
}
