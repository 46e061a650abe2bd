// The header of a configuration image: the flags word that says how the
// records below are laid out, and the heads of the three top-level device lists.
//
// Header (file offsets; values big-endian):
//   36  flags word (32 bits)
//         0x100    LayoutVersion 1; also frames have a 21-byte fixed part (else 18)
//         0x800    LayoutVersion 2 (wins over 0x100)
//         0x40000  IR code records carry three extension words
//   48  first device of the list "H" (0: the list is empty)
//   52  first device of the list ""
//   56  first device of the list "M"
// Nothing else of the header is read.
#ifndef IMAGE_HEADER_H_
#define IMAGE_HEADER_H_

#include <cstdint>

constexpr uint32_t kHeaderFlagsOffset = 36;
constexpr uint32_t kFlagLayoutVersion1 = 0x100;
constexpr uint32_t kFlagLayoutVersion2 = 0x800;
constexpr uint32_t kFlagExtensionWords = 0x40000;

// The first-device pointers of the lists "H", "" and "M", in the order they are walked.
constexpr uint32_t kDeviceListOffsets[3] = {48, 52, 56};

// LayoutVersion from the header flags: 2 with bit 0x800, else 1 with 0x100, else 0.
inline int layoutVersionOf(uint32_t headerFlags) {
  if (headerFlags & kFlagLayoutVersion2) return 2;
  if (headerFlags & kFlagLayoutVersion1) return 1;
  return 0;
}

#endif  // IMAGE_HEADER_H_
