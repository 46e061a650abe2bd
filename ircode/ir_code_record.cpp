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
#include "learned/burst_timing.h"
#include "learned/learned_code.h"
#include "learned/rendered_code.h"

namespace {

constexpr uint16_t kCountMask = 0x3FF;  // once and repeat counts have ten bits
constexpr int kFallbackDataWords = 6;

struct IrCodeHeader {
  uint16_t length, type, carrier, once, repeat;
  uint32_t data;  // image offset of the first burst word
};

IrCodeHeader readHeader(const IrCodeSource& source, uint32_t record) {
  const ConfigImage& image = source.image;
  const uint32_t words = record + (source.extensionWords ? 12 : 6);
  IrCodeHeader header;
  header.length = be16At(image, record);
  header.type = be16At(image, words);
  header.carrier = be16At(image, words + 2);
  header.once = be16At(image, words + 4);
  header.repeat = be16At(image, words + 6);
  header.data = words + 8;
  return header;
}

void setUdb(const ConfigImage& image, uint32_t record, Report& report) {
  const uint16_t w1 = be16At(image, record + 6);
  const uint16_t w2 = be16At(image, record + 8);
  const uint16_t w3 = be16At(image, record + 10);
  if (w1 != 0 || w2 != 0 || w3 != 0) setSlotf(report, UDB, "%X.%X.%X", w1, w2, w3);
}

bool lengthAddsUp(const IrCodeHeader& header, uint32_t record) {
  if ((header.once & ~kCountMask) != 0 || (header.repeat & ~kCountMask) != 0) return false;
  const uint32_t pairs = uint32_t{header.once} + header.repeat;
  return header.length == header.data - record + 4 * pairs;
}

// The record whole for the rows that show it: its words, and a learned code's timing.
void fillCodeRecord(const ConfigImage& image, const IrCodeHeader& header, Report& report) {
  CodeRecord& code = report.code;
  code.present = true;
  code.interpreted = true;
  ++code.serial;
  const uint32_t words = 2 * (uint32_t{header.once} + header.repeat);
  code.words.resize(4 + size_t{words});
  code.words[0] = header.type;
  code.words[1] = header.carrier;
  code.words[2] = header.once;
  code.words[3] = header.repeat;
  if (holds(image, header.data, 2 * words)) {  // all inside the file: no check for each word
    const uint8_t* word = image.bytes + header.data;
    for (uint32_t k = 0; k < words; ++k, word += 2) {
      code.words[4 + k] = static_cast<uint16_t>((word[0] << 8) | word[1]);
    }
  } else {
    for (uint32_t k = 0; k < words; ++k) code.words[4 + k] = be16At(image, header.data + 2 * k);
  }
  code.timed = (header.type == kLearnedWithCarrier || header.type == kLearnedWithoutCarrier) &&
               learnedTiming(image, header.type, header.carrier, header.once, header.repeat,
                             header.data, &code.timing);
}

// Emptied, its vectors kept for the next record.
void clearCodeRecord(Report& report) {
  CodeRecord& code = report.code;
  code.present = false;
  code.timed = false;
  code.words.clear();
  code.timing.frequencyHz = 0;
  code.timing.once.clear();
  code.timing.repeat.clear();
}

// Hands the record to the interpreter of its type word; answers whether one took it.
bool dispatch(IrCodeSource& source, const IrCodeHeader& header, Report& report) {
  PredefinedCode code{source.image, uint32_t{header.once} + header.repeat, header.data};
  if (showsCodeRecord(report.writer)) code.render = source.render;
  switch (header.type) {
    case kLearnedWithCarrier:
    case kLearnedWithoutCarrier: {
      const LearnedCode learned{header.type, header.carrier, header.once, header.repeat,
                                header.data};
      return decodeLearnedCode(source.image, source.decoder, &source.decodes, learned, report);
    }
    case 0x5000:
      return interpretRc5(code, report);
    case 0x5001:
      return interpretRc5x(code, report);
    case 0x6000:
      return interpretRc6(code, report);
    case 0x7000:
      return interpret7000(code, report);
    case 0x8000:
      return interpretDeviceType(code, report);
    case 0x9000:
      return interpretNecWords(code, "NEC1", report);
    case 0x900A:
      return interpretNecBytes(code, "NEC1", report);
    case 0x900B:
      return interpretNecBytes(code, "NEC2", report);
    case 0x900E:
      return interpretPioneer(code, report);
    default:
      return false;
  }
}

// The hex form: the four header words, then up to six data words, "%04X" each, space-separated.
void writeFallbackRow(const ConfigImage& image, const IrCodeHeader& header, Report& report) {
  char text[5 * (4 + kFallbackDataWords)];
  char* end = text;
  for (const uint16_t word : {header.type, header.carrier, header.once, header.repeat}) {
    end = writeHex4(end, word);
    *end++ = ' ';
  }
  const uint32_t words = 2 * (uint32_t{header.once} + header.repeat);
  for (uint32_t k = 0; k < words && k < kFallbackDataWords; ++k) {
    end = writeHex4(end, be16At(image, header.data + 2 * k));
    *end++ = ' ';
  }
  setSlot(report, Protocol, std::string_view(text, static_cast<size_t>(end - text) - 1));
  report.code.interpreted = false;
  writeRow(report);
}

}  // namespace

void beginIrCodes(IrCodeSource& source, const ConfigImage& image, uint32_t headerFlags) {
  source.image = image;
  source.extensionWords = (headerFlags & kFlagExtensionWords) != 0;
  source.decodes.capacity = image.length / 4 + kDecodeMemoSlackBytes;
}

uint32_t interpretIrCode(IrCodeSource& source, Report& report, uint32_t record) {
  appendTextAt(source.image, record + 2, openSlot(report, Function));
  if (source.extensionWords) setUdb(source.image, record, report);
  const IrCodeHeader header = readHeader(source, record);
  uint32_t pairs = 0;
  if (!lengthAddsUp(header, record)) {
    writeErrorRow(report, "ERROR IR length %d(%X,%d,%d)", header.length, header.type, header.once,
                  header.repeat);
  } else {
    pairs = uint32_t{header.once} + header.repeat;
    if (showsCodeRecord(report.writer)) fillCodeRecord(source.image, header, report);
    if (!dispatch(source, header, report)) writeFallbackRow(source.image, header, report);
    clearCodeRecord(report);
  }
  unsetSlot(report, Protocol);
  unsetSlot(report, UDB);
  unsetSlot(report, Function);
  return pairs;
}
