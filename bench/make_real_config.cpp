// Writes a configuration of the real kind: make_real_config OUTPUT BYTES [SEED]
#include <cstdio>
#include <cstdlib>

#include "bench/real_config.h"

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::fputs("use: make_real_config output.cfg bytes [seed]\n", stderr);
    return 1;
  }
  // Text that does not start with a number reads as 0, and the result then has no devices.
  const auto bytes = static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 10));
  const auto seed = argc == 4 ? static_cast<uint32_t>(std::strtoul(argv[3], nullptr, 10)) : 1u;
  const BuiltImage image = buildRealConfig(bytes, seed);
  std::FILE* out = std::fopen(argv[1], "wb");
  if (out == nullptr) return 1;
  // A short write is only remembered here, so that the file is still closed before the status is
  // returned.
  const bool written =
      std::fwrite(image.bytes.data(), 1, image.bytes.size(), out) == image.bytes.size();
  return std::fclose(out) == 0 && written ? 0 : 1;
}
