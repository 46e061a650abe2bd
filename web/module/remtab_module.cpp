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
#include "learned/decoder_contract.h"
#include "learned/decoder_library.h"
#include "report/row_writer.h"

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
  writeOutput(image, DecoderLibrary{&Burstlex, &BurstlexRender, &BurstlexForgetShapes},
              kFormats[format], nullptr, &output->text);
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
// `frames` (two values each) and its protocol into `protocols`
// (remtabProtocolBytes() each), room for remtabMostFrames(); answers how many it found.
EMSCRIPTEN_KEEPALIVE int32_t remtabFindFrames(const int32_t* durations, int32_t frequencyHz,
                                              int32_t once, int32_t repeat, int32_t* frames,
                                              char* protocols) {
  DecodeResult decodes[kMaxDecodes];
  const size_t found = collectDecodes(&Burstlex, {frequencyHz, once, repeat, durations}, decodes);
  for (size_t i = 0; i < found; ++i) {
    frames[2 * i] = decodes[i].context[0];
    frames[2 * i + 1] = static_cast<int32_t>(pairsSpanned(decodes[i]));
    std::memcpy(protocols + i * sizeof decodes[i].protocol, decodes[i].protocol,
                sizeof decodes[i].protocol);
  }
  return static_cast<int32_t>(found);
}

// The room remtabFindFrames needs: the most frames it finds, and the bytes of each protocol.
EMSCRIPTEN_KEEPALIVE int32_t remtabMostFrames() {
  return static_cast<int32_t>(kMaxDecodes);
}

EMSCRIPTEN_KEEPALIVE int32_t remtabProtocolBytes() {
  return BURSTLEX_TEXT_BYTES;
}

}  // extern "C"
