// Field values of one IR frame (D, S, F, T, ...), filled bit by bit as the frame is read.
#ifndef BURSTLEX_FIELDS_H_
#define BURSTLEX_FIELDS_H_

#include <cstdint>

namespace burstlex {

// One slot per capital letter. A field may be sent in pieces and more than once (F and ~F,
// bit 6 of F in the start bit of RC5); `known` marks the bits some piece has already sent.
struct Fields {
  uint32_t value[26] = {};
  uint32_t known[26] = {};
};

inline int letterSlot(char letter) {
  return letter - 'A';
}
inline bool isFieldLetter(char c) {
  return c >= 'A' && c <= 'Z';
}

// Puts `width` bits at bit `shift` of field `letter`. False when a bit sent before disagrees,
// which is how a complement such as ~F fails.
bool mergeField(Fields* fields, char letter, uint32_t bits, int width, int shift);

inline bool hasField(const Fields& f, char letter) {
  return f.known[letterSlot(letter)] != 0;
}
inline uint32_t fieldValue(const Fields& f, char letter) {
  return f.value[letterSlot(letter)];
}

// Whether every field both sides know has the same value, field `ignore` aside (0: none).
bool sameFields(const Fields& a, const Fields& b, char ignore);

// `f` with field `letter` forgotten.
Fields withoutField(Fields f, char letter);

}  // namespace burstlex

#endif  // BURSTLEX_FIELDS_H_
