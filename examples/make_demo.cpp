// Writes the demo configuration file: make_demo OUTPUT; with --export-faults,
// the configuration of the faults that exports once had instead.
#include <cstdio>
#include <cstring>

#include "examples/demo.h"
#include "examples/export_faults.h"

int main(int argc, char** argv) {
  const bool faults = argc == 3 && std::strcmp(argv[1], "--export-faults") == 0;
  if (argc != 2 && !faults) {
    std::fputs("use: make_demo [--export-faults] output.cfg\n", stderr);
    return 1;
  }
  const char* path = argv[argc - 1];
  const BuiltImage demo = faults ? buildExportFaults() : buildDemo();
  std::FILE* out = std::fopen(path, "wb");
  if (out == nullptr) {
    std::printf("Can't create output file: \"%s\"\n", path);
    return 1;
  }
  const bool written =
      std::fwrite(demo.bytes.data(), 1, demo.bytes.size(), out) == demo.bytes.size();
  if (std::fclose(out) != 0 || !written) {
    std::printf("Error writing output file: \"%s\"\n", path);
    return 1;
  }
  return 0;
}
