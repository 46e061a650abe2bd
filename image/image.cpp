// Stored texts of the configuration image.
#include "image/image.h"

#include <cstdio>
#include <cstring>

// Resolves a 32-bit text pointer to its length-prefixed text. textAt hands an empty string to
// appendTextAt, which adds to what `out` already holds.
std::string textAt(const ConfigImage& image, uint32_t offset) {
  std::string text;
  appendTextAt(image, offset, text);
  return text;
}

void appendTextAt(const ConfigImage& image, uint32_t offset, std::string& out) {
  const uint32_t pointer = be32At(image, offset) & 0x7FFFFFFFu;
  if (pointer == 0) return;
  const uint32_t length = byteAt(image, pointer);
  const uint32_t start = pointer + 1;  // pointer < 2^31, so this cannot wrap
  // The comparison is strict: start 6 with length 3 passes in a 10-byte image (9 < 10) and fails
  // in a 9-byte one.
  if (start + length < image.length) {
    const char* first = reinterpret_cast<const char*>(image.bytes + start);
    const void* zero = std::memchr(first, 0, length);
    const size_t kept = zero ? static_cast<size_t>(static_cast<const char*>(zero) - first) : length;
    out.append(first, kept);
    return;
  }
  // The longest error text is 14 + 8 + 1 + 3 + 1 = 27 characters, so nothing is cut.
  char text[48];
  const int written = std::snprintf(text, sizeof text, "[string ERROR %04X:%u]", start, length);
  if (written > 0) out.append(text, static_cast<size_t>(written));
}
