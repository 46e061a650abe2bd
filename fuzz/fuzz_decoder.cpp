// libFuzzer target: the decoder's entry point on any durations, counts,
// frequency and first context (the input layout is in decoder_call.h).
#include <cstdio>
#include <cstdlib>

#include "fuzz/decoder_call.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string findings = decoderFindings(parseDecoderInput(data, size));
  if (!findings.empty()) {
    std::fprintf(stderr, "fuzz_decoder: %s\n", findings.c_str());
    std::abort();
  }
  return 0;
}
