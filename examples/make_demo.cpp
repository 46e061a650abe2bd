// Writes the demo configuration file: make_demo OUTPUT
#include <cstdio>

#include "examples/demo.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("use: make_demo output.cfg\n", stderr);
    return 1;
  }
  const BuiltImage demo = buildDemo();
  std::FILE* out = std::fopen(argv[1], "wb");
  if (out == nullptr) {
    std::printf("Can't create output file: \"%s\"\n", argv[1]);
    return 1;
  }
  const bool written =
      std::fwrite(demo.bytes.data(), 1, demo.bytes.size(), out) == demo.bytes.size();
  // fclose stands first in the test so that the file is closed even after a short write; its own
  // result counts because buffered bytes may reach the disk only when it flushes.
  if (std::fclose(out) != 0 || !written) {
    std::printf("Error writing output file: \"%s\"\n", argv[1]);
    return 1;
  }
  return 0;
}
