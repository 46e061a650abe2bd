// The WebAssembly module of the page: one configuration image in, its report,
// JSON rows or LIRC file out, with the decoder library linked in and called
// directly.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "burstlex/burstlex.h"
#include "driver/run.h"
#include "image/image.h"
#include "learned/decode_result.h"
#include "learned/decoder_library.h"
#include "report/row_writer.h"

namespace {

constexpr int kMaxDecodes = 20;     // decodes collected for one code, as the walk collects them
constexpr int kPairsBelowSpan = 5;  // context[1] holds (pairs spanned - 5) << 16

}  // namespace

// What one call hands back to the page: bytes that stay put until freed.
struct ModuleOutput {
  std::string text;
};

extern "C" {

// The output of the `length` bytes at `bytes` in `format` (0 report, 1 JSON
// rows, 2 LIRC), byte for byte what the tool writes with --format; learned
// codes decoded and predefined codes rendered by the decoder library linked
// in. Free it with remtabFreeOutput.
EMSCRIPTEN_KEEPALIVE ModuleOutput* remtabOutput(const uint8_t* bytes, uint32_t length,
                                                int32_t format) {
  static constexpr OutputFormat kFormats[] = {OutputFormat::kReport, OutputFormat::kJson,
                                              OutputFormat::kLirc};
  auto* output = new ModuleOutput;
  if (format < 0 || format > 2) return output;
  const ConfigImage image{bytes, length};
  writeOutput(image, DecoderLibrary{&Burstlex, &BurstlexRender}, kFormats[format], nullptr,
              &output->text);
  return output;
}

EMSCRIPTEN_KEEPALIVE const char* remtabOutputData(const ModuleOutput* output) {
  return output->text.data();
}

EMSCRIPTEN_KEEPALIVE uint32_t remtabOutputLength(const ModuleOutput* output) {
  return static_cast<uint32_t>(output->text.size());
}

EMSCRIPTEN_KEEPALIVE void remtabFreeOutput(ModuleOutput* output) {
  delete output;
}

// The signals the decoder finds in a learned code's bursts (microseconds,
// mark first, `once` pairs then `repeat` pairs), attempt after attempt as the
// walk makes them. Writes the first pair and the pairs spanned of each into
// `frames` (two values each) and its protocol into `protocols` (128 bytes
// each), room for twenty; answers how many it found.
EMSCRIPTEN_KEEPALIVE int32_t remtabFindFrames(const int32_t* durations, int32_t frequencyHz,
                                              int32_t once, int32_t repeat, int32_t* frames,
                                              char* protocols) {
  DecodeResult attempt;
  int32_t found = 0;
  while (found < kMaxDecodes) {
    Burstlex(attempt.context, durations, frequencyHz, once, repeat, attempt.protocol,
             &attempt.device, &attempt.subdevice, &attempt.obc, attempt.hex, attempt.misc,
             attempt.error);
    attempt.protocol[sizeof attempt.protocol - 1] = '\0';
    if (attempt.protocol[0] == '\0') break;
    frames[2 * found] = attempt.context[0];
    frames[2 * found + 1] = (attempt.context[1] >> 16) + kPairsBelowSpan;
    std::memcpy(protocols + found * sizeof attempt.protocol, attempt.protocol,
                sizeof attempt.protocol);
    ++found;
  }
  return found;
}

}  // extern "C"
