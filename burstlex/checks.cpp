// Check functions over decoded fields, and the hex values behind the EFC column. Check bytes
// and nibbles computed from other fields are definitions in the protocol table instead.
#include "burstlex/checks.h"

namespace burstlex {

bool necF16Check(const Fields& f) {
  return fieldValue(f, 'E') != (~fieldValue(f, 'F') & 0xFFu);
}

bool nrc17Check(const Fields& f) {
  return !(fieldValue(f, 'F') == 254 && fieldValue(f, 'D') == 15 && fieldValue(f, 'S') == 15);
}

bool blaupunktCheck(const Fields& f) {
  return !(fieldValue(f, 'F') == 63 && fieldValue(f, 'D') == 7);
}

bool nrc16Check(const Fields& f) {
  return !(fieldValue(f, 'F') == 254 && fieldValue(f, 'D') == 127);
}

int32_t necHex(const Fields& f) {
  uint32_t v = 255u - (fieldValue(f, 'F') & 0xFFu);
  v = ((v & 0x0Fu) << 4) | ((v & 0xF0u) >> 4);
  v = ((v & 0x33u) << 2) | ((v & 0xCCu) >> 2);
  v = ((v & 0x55u) << 1) | ((v & 0xAAu) >> 1);
  return static_cast<int32_t>(v);
}

int32_t recs80Hex(const Fields& f) {
  return static_cast<int32_t>(4 * (63 - (fieldValue(f, 'F') & 63u)));
}

}  // namespace burstlex
