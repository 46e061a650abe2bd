// Check functions over decoded fields, and the hex values behind the EFC column.
#include "burstlex/checks.h"

namespace burstlex {

namespace {

uint32_t field(const Fields& f, char letter) {
  return fieldValue(f, letter);
}

}  // namespace

bool necF16Check(const Fields& f) {
  return field(f, 'E') != (~field(f, 'F') & 0xFFu);
}

bool panasonicCheck(const Fields& f) {
  return field(f, 'C') == ((field(f, 'D') ^ field(f, 'S') ^ field(f, 'F')) & 0xFFu);
}

bool panasonic2Check(const Fields& f) {
  const uint32_t x = field(f, 'D') ^ field(f, 'S') ^ field(f, 'X') ^ field(f, 'F');
  return field(f, 'C') == (x & 0xFFu);
}

bool denonKCheck(const Fields& f) {
  const uint32_t d = field(f, 'D'), s = field(f, 'S'), fn = field(f, 'F');
  return field(f, 'C') == (((d * 16) ^ s ^ (fn * 16) ^ ((fn >> 4) & 0xFFu)) & 0xFFu);
}

bool giCableCheck(const Fields& f) {
  const uint32_t fn = field(f, 'F');
  const uint32_t sum = field(f, 'D') + (fn & 0xFu) + ((fn >> 4) & 0xFu);
  return field(f, 'C') == ((0u - sum) & 0xFu);
}

bool directvCheck(const Fields& f) {
  const uint32_t fn = field(f, 'F');
  const uint32_t c = 7 * ((fn >> 6) & 3u) + 5 * ((fn >> 4) & 3u) + 3 * ((fn >> 2) & 3u) + (fn & 3u);
  return field(f, 'C') == (c & 0xFu);
}

bool nrc17Check(const Fields& f) {
  return !(field(f, 'F') == 254 && field(f, 'D') == 15 && field(f, 'S') == 15);
}

int32_t necHex(const Fields& f) {
  uint32_t v = 255u - (field(f, 'F') & 0xFFu);
  v = ((v & 0x0Fu) << 4) | ((v & 0xF0u) >> 4);
  v = ((v & 0x33u) << 2) | ((v & 0xCCu) >> 2);
  v = ((v & 0x55u) << 1) | ((v & 0xAAu) >> 1);
  return static_cast<int32_t>(v);
}

int32_t recs80Hex(const Fields& f) {
  return static_cast<int32_t>(4 * (63 - (field(f, 'F') & 63u)));
}

}  // namespace burstlex
