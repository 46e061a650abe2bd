// The decoder library: loading it and calling its entry point.
#include "learned/decoder_library.h"

#include <cstring>

#include "platform/platform.h"

DecoderLibrary loadDecoderLibrary() {
  DecoderLibrary loaded;
  void* library = openProgramLibrary(decoderLibraryName());
  if (library == nullptr) return loaded;
  void* entry = findSymbol(library, "Burstlex");
  if (entry == nullptr) {
    closeLibrary(library);
    return loaded;
  }
  loaded.decode = reinterpret_cast<BurstlexEntry>(entry);
  loaded.render = reinterpret_cast<BurstlexRenderEntry>(findSymbol(library, "BurstlexRender"));
  return loaded;
}

BurstlexEntry loadDecoder() {
  return loadDecoderLibrary().decode;
}

namespace {

// In two halves: compilers clear 64 bytes with a few plain stores, but 128 with a string
// instruction that is slow to start.
void clearText(char (&text)[128]) {
  std::memset(text, 0, 64);
  std::memset(text + 64, 0, 64);
}

}  // namespace

bool decodeOnce(BurstlexEntry entry, double frequencyKhz, int32_t once, int32_t repeat,
                const int32_t* durations, DecodeResult& result) {
  result.device = result.subdevice = result.obc = -1;
  for (int32_t& value : result.hex) value = -1;
  // Every byte cleared, as in a new record: a decoder that leaves a text without its
  // terminator gets the same text from a record used before.
  clearText(result.protocol);
  clearText(result.misc);
  clearText(result.error);
  const auto frequencyHz = static_cast<int32_t>(frequencyKhz * 1000.0);
  entry(result.context, durations, frequencyHz, once, repeat, result.protocol, &result.device,
        &result.subdevice, &result.obc, result.hex, result.misc, result.error);
  // A decoder that writes no terminator cannot make us read past its buffers.
  result.protocol[sizeof result.protocol - 1] = '\0';
  result.misc[sizeof result.misc - 1] = '\0';
  result.error[sizeof result.error - 1] = '\0';
  return result.protocol[0] != '\0';
}
