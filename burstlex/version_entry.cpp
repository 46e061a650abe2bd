// The exported version entry point: the project's version, given by the build.
#include "burstlex/burstlex.h"

#ifndef BURSTLEX_VERSION
#error "the build gives BURSTLEX_VERSION"
#endif

extern "C" const char* BurstlexVersion(void) {
  return BURSTLEX_VERSION;
}
