// The WebAssembly module of the page: one configuration image in, its output
// in any format out (the whole file's, or one row's code), with the decoder
// library linked in and called directly.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "burstlex/burstlex.h"
#include "driver/run.h"
#include "image/image.h"
#include "learned/decoder_contract.h"
#include "learned/decoder_library.h"
#include "report/glyph_names.h"
#include "report/output_format.h"
#include "report/row_writer.h"

// What one call hands back to the page: bytes that stay put until freed.
struct ModuleOutput {
  std::string text;
};

// The report as it is made, handed to the worker a part at a time (every
// time the report's buffer fills, see onReportPart in module_worker.js), so
// that a large file's first rows are shown long before its last are made.
namespace {

EM_JS(void, tellReportSoFar, (const char* data, uint32_t length), {
  if (Module.onReportPart) Module.onReportPart(data, length);
});

ssize_t appendReportPart(void* cookie, const char* bytes, size_t length) {
  auto* text = static_cast<std::string*>(cookie);
  text->append(bytes, length);
  tellReportSoFar(text->data(), static_cast<uint32_t>(text->size()));
  return static_cast<ssize_t>(length);
}

}  // namespace

extern "C" {

// The formats by name, one a line: its name, a tab, the extension of its
// file, a tab, what it is (its line of the usage text): "report\t.txt\tthe
// tab-separated report (the default)\njson\t.json\t...", the report first.
// A text that stays put.
EMSCRIPTEN_KEEPALIVE const char* remtabFormatNames() {
  static const std::string names = [] {
    std::string text;
    for (const FormatInfo& info : outputFormats()) {
      text += std::string(info.name) + "\t" + info.extension + "\t" + info.summary + "\n";
    }
    return text;
  }();
  return names.c_str();
}

// The output of the `length` bytes at `bytes` in the format named `name`
// (see remtabFormatNames), byte for byte what the tool writes with
// --format=NAME -o FILE; `row` >= 0: only that row's code (the row of that
// index among the report's rows after its header), in the same format.
// An unknown name gives an empty output. Free it with remtabFreeOutput.
EMSCRIPTEN_KEEPALIVE ModuleOutput* remtabOutputNamed(const uint8_t* bytes, uint32_t length,
                                                     const char* name, int32_t row) {
  auto* output = new ModuleOutput;
  const FormatInfo* info = formatNamed(name);
  if (info == nullptr) return output;
  const ConfigImage image{bytes, length};
  writeOutput(image, DecoderLibrary{&Burstlex, &BurstlexRender, &BurstlexForgetShapes},
              info->format, nullptr, &output->text, row < 0 ? -1 : row);
  return output;
}

// The report of the `length` bytes at `bytes`, as remtabOutputNamed(...,
// "report", -1) makes it, byte for byte, with the report so far told to
// Module.onReportPart(data, length) each time a part of it is written.
EMSCRIPTEN_KEEPALIVE ModuleOutput* remtabReportInParts(const uint8_t* bytes, uint32_t length) {
  auto* output = new ModuleOutput;
  std::FILE* parts = fopencookie(&output->text, "w", {nullptr, appendReportPart, nullptr, nullptr});
  if (parts == nullptr) return output;
  std::setvbuf(parts, nullptr, _IONBF, 0);
  const ConfigImage image{bytes, length};
  writeOutput(image, DecoderLibrary{&Burstlex, &BurstlexRender}, OutputFormat::kReport, parts,
              nullptr);
  std::fclose(parts);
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

// The name the report gives key-symbol byte `b` ("Play" for 0x87), or null
// for a byte that is no key symbol: the page shows each as its glyph.
EMSCRIPTEN_KEEPALIVE const char* remtabKeySymbolName(int32_t b) {
  return b < 0 || b > 255 ? nullptr : keySymbolName(static_cast<uint8_t>(b));
}

}  // extern "C"
