// Type 0x7000 predefined codes: a form word, a count of the words after it and
// those words, read as a Thomson or RECS80 code, or else shown as a generic row.
#include "ircode/family_7000.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "report/function_code.h"

namespace {

// Data words D[i] of the record: D[0] form, D[1] number of words after D[1].
//
// Thomson (n = 8): D[0..2] 12, 14, 16; D[3..6] device bits 1, 2, 4, 8; D[7] 28;
//   D[8] device bit 32; D[9..14] function bits 1 to 32; D[15] shown as "L=".
//   A bit word is 3 for a one and 4 for a zero.
// RECS80 (n = 8): D[0..4] 11, 13, 16, 22, 26; D[5..7] device bits 8, 4, 2;
//   D[8..13] function bits 32 down to 1; D[14] shown as "L="; D[15] unused.
//   A bit word is 2 for a one and 3 for a zero.
constexpr int kThomsonBitWords = 12;  // D[3] to D[14], D[7] among them
constexpr int kThomsonMarkIndex = 4;  // D[7], counted from D[3]
constexpr uint16_t kThomsonMark = 28;
constexpr int kThomsonDeviceBits = 6;  // indexes 0..5 of the bit words
constexpr uint16_t kThomsonOne = 3, kThomsonZero = 4;
constexpr int kRecs80BitWords = 9;  // D[5] to D[13]
constexpr int kRecs80DeviceBits = 3;
constexpr uint16_t kRecs80One = 2, kRecs80Zero = 3;
constexpr const char* kRecs80Freq = "33.4286";
constexpr int32_t kRecs80Hz = 33428;

uint16_t wordAt(const ConfigImage& image, uint32_t data, uint32_t index) {
  return be16At(image, data + 2 * index);
}

// `words` is the position of D[3].
bool recogniseThomson(const ConfigImage& image, uint32_t words, Report& report) {
  int dev = 0, func = 0;
  for (int i = 0; i < kThomsonBitWords; ++i) {
    const uint16_t w = wordAt(image, words, static_cast<uint32_t>(i));
    if (i == kThomsonMarkIndex) {
      if (w != kThomsonMark) return false;
      continue;
    }
    if (w != kThomsonOne && w != kThomsonZero) return false;
    if (w != kThomsonOne) continue;
    if (i < kThomsonDeviceBits) {
      dev += 1 << i;
    } else {
      func += 1 << (i - kThomsonDeviceBits);
    }
  }
  const std::array<int, 2> efcs = thomsonEfc(func, dev / 32);
  setSlot(report, Protocol, "Thomson");
  setSlotf(report, Device, "%d", dev);
  setSlotf(report, OBC, "%d", func);
  setSlot(report, EFC, efcText({efcs[0], efcs[1]}));
  setSlotf(report, Misc, "{7000 C.E} L=%d", wordAt(image, words, 12));
  writeRow(report);
  return true;
}

// `words` is the position of D[3].
bool recogniseRecs80(const PredefinedCode& code, uint32_t words, Report& report) {
  const ConfigImage& image = code.image;
  if (wordAt(image, words, 0) != 22 || wordAt(image, words, 1) != 26) return false;
  int dev = 0, func = 0;
  for (int i = 0; i < kRecs80BitWords; ++i) {
    const uint16_t w = wordAt(image, words, static_cast<uint32_t>(2 + i));
    if (w != kRecs80One && w != kRecs80Zero) return false;
    if (w != kRecs80One) continue;
    if (i < kRecs80DeviceBits) {
      dev += 8 >> i;
    } else {
      func += 256 >> i;
    }
  }
  setSlot(report, Protocol, "RECS80");
  setSlotf(report, Device, "%d", dev);
  setSlotf(report, OBC, "%d", func);
  setSlot(report, EFC, efcText({recs80Efc(func)}));
  setSlotf(report, Misc, "(479/5773/8675) {7000 B.D} L=%d", wordAt(image, words, 11));
  setSlot(report, Freq, kRecs80Freq);
  // The device bits weigh 8, 4 and 2 here; the protocol's D numbers the same
  // three bits 4, 2, 1.
  setRenderedForm(code, "RECS80", {FrameFields().set('D', dev / 2).set('F', func).set('T', 0)},
                  kRecs80Hz, report);
  writeRow(report);
  unsetSlot(report, Freq);
  return true;
}

bool recogniseLayout(const PredefinedCode& code, Report& report) {
  const ConfigImage& image = code.image;
  const uint32_t n = code.pairs, data = code.data;
  if (n <= 2 || n != (uint32_t{wordAt(image, data, 1)} + 3) / 2) return false;
  const uint16_t d0 = wordAt(image, data, 0), d1 = wordAt(image, data, 1),
                 d2 = wordAt(image, data, 2);
  if (d0 == 12 && d1 == 14 && d2 == 16 && recogniseThomson(image, data + 6, report)) return true;
  return d0 == 11 && d1 == 13 && d2 == 16 && recogniseRecs80(code, data + 6, report);
}

// Words in "%X": a value above 15 is introduced by a slash, and the first
// one-digit value after it by a backslash; the first word has no separator.
std::string joinWords(const ConfigImage& image, uint32_t data, uint32_t first, uint32_t count) {
  std::string text;
  uint16_t before = 0;
  for (uint32_t k = first; k < first + count; ++k) {
    const uint16_t w = wordAt(image, data, k);
    if (k > first && w > 15) text += '/';
    if (k > first && w <= 15 && before > 15) text += '\\';
    appendFormatted(text, "%X", w);
    before = w;
  }
  return text;
}

void writeGenericRow(const PredefinedCode& code, Report& report) {
  const ConfigImage& image = code.image;
  const uint32_t n = code.pairs, data = code.data;
  setSlotf(report, Protocol, "7000.%X.%X", be16At(image, data - 6), n);
  if (n > 0) {
    const uint16_t listed = wordAt(image, data, 1);
    setSlotf(report, Device, "%X.%X", wordAt(image, data, 0), listed);
    const uint32_t count = std::min<uint32_t>(listed, 2 * n - 2);
    if (count > 0) setSlot(report, SubDev, joinWords(image, data, 2, count));
  }
  writeRow(report);
}

}  // namespace

bool interpret7000(const PredefinedCode& code, Report& report) {
  if (!recogniseLayout(code, report)) writeGenericRow(code, report);
  return true;
}
