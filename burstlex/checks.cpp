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

bool kaseikyoCheck(const Fields& f) {
  const uint32_t m = field(f, 'M'), n = field(f, 'N'), x = field(f, 'X');
  if (x != ((m ^ (m >> 4) ^ n ^ (n >> 4)) & 0xFu)) return false;
  return field(f, 'G') == (((x + 16 * field(f, 'D')) ^ field(f, 'S') ^ field(f, 'F')) & 0xFFu);
}

namespace {

uint32_t nibbleSum(uint32_t value) {
  return (value & 0xFu) + ((value >> 4) & 0xFu);
}

}  // namespace

// The halves S:4:4,C:4,S:4,15:4,O:8,D:8 and S:4:4,K:4,T:4,S:4,F:8,0:8 (C and K are the check
// nibbles the protocol's description calls C1 and C2).
bool xmpCheck(const Fields& f) {
  const uint32_t s = nibbleSum(field(f, 'S'));
  const uint32_t first =
      s + field(f, 'C') + 15 + nibbleSum(field(f, 'O')) + nibbleSum(field(f, 'D'));
  const uint32_t second = s + field(f, 'K') + field(f, 'T') + nibbleSum(field(f, 'F'));
  return (first & 0xFu) == 0 && (second & 0xFu) == 0;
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
