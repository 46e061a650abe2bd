// The configuration image: the whole input file in memory, read only through
// bounded big-endian readers that never fail and never reach outside the file.
#ifndef IMAGE_IMAGE_H_
#define IMAGE_IMAGE_H_

#include <cstdint>
#include <string>

// The file's bytes in file order. Offsets are unsigned 32-bit positions; a read
// at or past the end gives 0, so pointers from a damaged file stay harmless.
struct ConfigImage {
  const uint8_t* bytes = nullptr;
  uint32_t length = 0;
};

// The byte at `offset`, or 0 when the offset is at or past the end.
inline uint8_t byteAt(const ConfigImage& image, uint32_t offset) {
  return offset < image.length ? image.bytes[offset] : 0;
}

// Whether `size` bytes from `offset` on all lie inside the image.
inline bool holds(const ConfigImage& image, uint32_t offset, uint32_t size) {
  return offset <= image.length && image.length - offset >= size;
}

// Big-endian 16-bit value composed of two bounded byte reads (one check where both are inside;
// an offset at the top wraps to 0 for its second byte).
inline uint16_t be16At(const ConfigImage& image, uint32_t offset) {
  if (holds(image, offset, 2)) {
    return static_cast<uint16_t>((image.bytes[offset] << 8) | image.bytes[offset + 1]);
  }
  return static_cast<uint16_t>((byteAt(image, offset) << 8) | byteAt(image, offset + 1));
}

// Big-endian 32-bit value composed of two bounded 16-bit reads.
inline uint32_t be32At(const ConfigImage& image, uint32_t offset) {
  if (holds(image, offset, 4)) {
    const uint8_t* at = image.bytes + offset;
    return (uint32_t{at[0]} << 24) | (uint32_t{at[1]} << 16) | (uint32_t{at[2]} << 8) | at[3];
  }
  return (static_cast<uint32_t>(be16At(image, offset)) << 16) | be16At(image, offset + 2);
}

// The text behind the 32-bit text pointer at `offset`. A stored text is a length
// byte followed by that many bytes; bit 31 of the pointer is ignored. A zero
// pointer gives the empty text. A text is accepted only when at least one more
// byte of the image follows its last byte; otherwise the result is the error
// text "[string ERROR %04X:%d]" (first text byte, length). A zero byte inside a
// stored text ends it.
std::string textAt(const ConfigImage& image, uint32_t offset);

// The same text appended to `out`.
void appendTextAt(const ConfigImage& image, uint32_t offset, std::string& out);

#endif  // IMAGE_IMAGE_H_
