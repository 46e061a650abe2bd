// The decoder library: loading it and finding its entry points.
#include "learned/decoder_library.h"

#include "platform/platform.h"

DecoderLibrary loadDecoderLibrary() {
  DecoderLibrary loaded;
  void* library = openProgramLibrary(decoderLibraryName());
  if (library == nullptr) return loaded;
  void* entry = findSymbol(library, "Burstlex");
  if (entry == nullptr) {
    // No entry point has been handed out yet, so the library can still be closed; the pointers
    // returned below need it to stay loaded.
    closeLibrary(library);
    return loaded;
  }
  loaded.decode = reinterpret_cast<BurstlexEntry>(entry);
  loaded.render = reinterpret_cast<BurstlexRenderEntry>(findSymbol(library, "BurstlexRender"));
  loaded.forget =
      reinterpret_cast<BurstlexForgetEntry>(findSymbol(library, "BurstlexForgetShapes"));
  return loaded;
}

// Goes through the whole load on each call, as no result is cached; the optional entry points are
// looked up and dropped.
BurstlexEntry loadDecoder() {
  return loadDecoderLibrary().decode;
}
