// A decoder library under the real one's file name that reports a protocol of
// its own: "Planted", once per learned code. Tests leave it in the folder the
// tool runs in, where the tool must never look for its decoder; a "Planted"
// row in a report shows that it was loaded all the same.
#include <cstring>

#include "burstlex/burstlex.h"

int Burstlex(int32_t* context, const int32_t*, int32_t, int32_t, int32_t, char* protocol, int32_t*,
             int32_t*, int32_t*, int32_t*, char*, char*) {
  if (context[0] != 0) return 0;
  context[0] = 1;
  std::strcpy(protocol, "Planted");
  return 1;
}
