// libFuzzer target: the whole walk over an image held in memory, the report
// written to memory, learned codes decoded by the real decoder library. The
// custom mutator changes images where the walk looks.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz/walk_check.h"
#include "fuzz/walk_mutator.h"

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string findings = walkFindings(data, size);
  if (!findings.empty()) {
    std::fprintf(stderr, "fuzz_walk: %s\n", findings.c_str());
    std::abort();
  }
  return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize,
                                          unsigned int seed) {
  std::vector<uint8_t> image(data, data + size);
  mutateImage(image, maxSize, seed, &LLVMFuzzerMutate);
  if (!image.empty()) std::memcpy(data, image.data(), image.size());
  return image.size();
}
