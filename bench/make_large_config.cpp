// Writes the large benchmark configuration: make_large_config OUTPUT [CODES]
#include <cstdio>
#include <cstdlib>

#include "bench/large_config.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fputs("use: make_large_config output.cfg [codes]\n", stderr);
    return 1;
  }
  // Text that does not start with a number reads as 0, which gives a configuration without
  // devices.
  const uint32_t codes =
      argc == 3 ? static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 10)) : 1000000;
  const BuiltImage image = buildLargeConfig(codes);
  std::FILE* out = std::fopen(argv[1], "wb");
  if (out == nullptr) return 1;
  const bool written =
      std::fwrite(image.bytes.data(), 1, image.bytes.size(), out) == image.bytes.size();
  // The file is closed first, even after a short write; buffered bytes that fail to reach it at
  // closing also give status 1.
  return std::fclose(out) == 0 && written ? 0 : 1;
}
