// Turning a found signal into the values and texts the entry point reports.
#ifndef BURSTLEX_DECODE_TEXT_H_
#define BURSTLEX_DECODE_TEXT_H_

#include <cstdint>

#include "burstlex/burstlex.h"
#include "burstlex/signal_scan.h"

namespace burstlex {

constexpr int kTextBytes =
    BURSTLEX_TEXT_BYTES;  // each text buffer: 127 characters and a terminator

struct DecodeValues {
  int32_t device = -1;
  int32_t subdevice = -1;
  int32_t obc = -1;
  int32_t hex[4] = {-1, -1, -1, -1};
  char protocol[kTextBytes] = {};
  char misc[kTextBytes] = {};
  char error[kTextBytes] = {};
};

// Copies `from` into a text buffer: at most kTextBytes - 1 characters and a terminator.
void copyText(char* to, const char* from);

// D, S and F of the signal (-1 where the protocol has none), hex[0] where the protocol's EFC
// numbering is known, misc such as "T=1", and a note of the repairs the decode needed.
void describeSignal(const Signal& signal, DecodeValues* out);

}  // namespace burstlex

#endif  // BURSTLEX_DECODE_TEXT_H_
