// The scripted decoder as a library the built tool loads in place of the real
// one. It reads its answers from the file that REMTAB_DECODER_SCRIPT names (no
// variable, or no file: it decodes nothing) and appends a line per call to the
// same path with ".calls" added.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "burstlex/burstlex.h"
#include "testing/decoders/decoder_script.h"

namespace {

std::string readWhole(const std::string& path) {
  std::string text;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return text;
  char block[4096];
  size_t got;
  while ((got = std::fread(block, 1, sizeof block, file)) > 0) text.append(block, got);
  std::fclose(file);
  return text;
}

void appendLine(const std::string& path, const std::string& line) {
  std::FILE* file = std::fopen(path.c_str(), "ab");
  if (file == nullptr) return;
  std::fwrite(line.data(), 1, line.size(), file);
  std::fclose(file);
}

const char* scriptPath() {
  return std::getenv("REMTAB_DECODER_SCRIPT");
}

// One tool run is one process: the script is read on the first call.
DecoderScript& script() {
  static DecoderScript loaded = [] {
    DecoderScript s;
    if (scriptPath() != nullptr) s.answers = parseAnswers(readWhole(scriptPath()));
    return s;
  }();
  return loaded;
}

}  // namespace

int Burstlex(int32_t* context, const int32_t* durations, int32_t frequency_hz, int32_t once_pairs,
             int32_t repeat_pairs, char* protocol, int32_t* device, int32_t* subdevice,
             int32_t* obc, int32_t* hex, char* misc, char* error) {
  DecoderScript& s = script();
  answerCall(s, context, durations, frequency_hz, once_pairs, repeat_pairs, protocol, device,
             subdevice, obc, hex, misc, error);
  if (scriptPath() != nullptr) {
    appendLine(std::string(scriptPath()) + ".calls", callLine(s.calls.back()));
  }
  return 0;
}
