// Bitwise merging and comparison of frame fields.
#include "burstlex/fields.h"

namespace burstlex {

namespace {

// Keeps frame fields as values plus masks of known bits. Merging tests overlapping bits before
// writing, and comparison uses both masks and values. A width of 32 is handled apart because
// shifting by 32 is undefined.
uint32_t lowMask(int width) {
  return width >= 32 ? 0xFFFFFFFFu : (1u << width) - 1u;
}

}  // namespace

bool mergeField(Fields* fields, char letter, uint32_t bits, int width, int shift) {
  if (!isFieldLetter(letter) || width <= 0 || shift < 0 || width + shift > 32) return false;
  const int slot = letterSlot(letter);
  const uint32_t mask = lowMask(width) << shift;
  const uint32_t placed = (bits << shift) & mask;
  // With bit 6 known, merging bits 0 to 5 overlaps nothing and succeeds.
  const uint32_t overlap = fields->known[slot] & mask;
  if ((fields->value[slot] & overlap) != (placed & overlap)) return false;
  fields->value[slot] = (fields->value[slot] & ~mask) | placed;
  fields->known[slot] |= mask;
  return true;
}

bool sameFields(const Fields& a, const Fields& b, char ignore) {
  for (int slot = 0; slot < 26; ++slot) {
    if (ignore != 0 && slot == letterSlot(ignore)) continue;
    // A field known on one side only makes the frames differ.
    if (a.known[slot] != b.known[slot]) return false;
    if (a.value[slot] != b.value[slot]) return false;
  }
  return true;
}

Fields withoutField(Fields f, char letter) {
  if (isFieldLetter(letter)) {
    f.value[letterSlot(letter)] = 0;
    f.known[letterSlot(letter)] = 0;
  }
  return f;
}

}  // namespace burstlex
