// What a predefined-code rule reads: the image, the record's pair count and
// the position of its first data word (the type and carrier words lie 8 and 6
// bytes before it).
#ifndef IRCODE_PREDEFINED_CODE_H_
#define IRCODE_PREDEFINED_CODE_H_

#include <cstdint>

#include "config/image.h"

struct PredefinedCode {
  const ConfigImage& image;
  uint32_t pairs;  // once + repeat count
  uint32_t data;   // image offset of the first data word
};

#endif  // IRCODE_PREDEFINED_CODE_H_
