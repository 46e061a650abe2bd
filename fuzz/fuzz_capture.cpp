// libFuzzer target: the burstlex command's input readers and rows on any bytes (checks in
// capture_check.h).
#include <cstdio>
#include <cstdlib>

#include "fuzz/capture_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string findings = captureFindings(data, size);
  if (!findings.empty()) {
    std::fprintf(stderr, "fuzz_capture: %s\n", findings.c_str());
    std::abort();
  }
  return 0;
}
