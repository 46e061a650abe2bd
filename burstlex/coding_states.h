// A bit coding whose symbols assign values to names that the durations of later symbols use,
// as in <200u,-zeroGap,zeroGap=2,oneGap=3|200u,-oneGap,zeroGap=1,oneGap=2>{zeroGap=1,oneGap=3}
// (the braces after the coding give the values before the first symbol): what a symbol sends
// depends on the symbols before it. Compiled into one plain coding for each set of values the
// names can take (a state), and for each state and symbol the state that follows; the frame
// matcher reads each symbol with the coding of the state it stands in.
#ifndef BURSTLEX_CODING_STATES_H_
#define BURSTLEX_CODING_STATES_H_

#include <cstdint>

#include "burstlex/frame_template.h"

namespace burstlex {

constexpr int kMaxCodingStates = 4;

// State 0 is the one before a frame's first symbol.
struct CodingStates {
  int count = 0;
  Coding coding[kMaxCodingStates];
  uint8_t next[kMaxCodingStates][kMaxSymbols] = {};
};

// Whether the coding text assigns values (holds '='): a coding of states.
bool hasCodingStates(const char* text);

// Parses such a coding with durations in units of `unit_us`; false on text it does not know, or
// where the names reach more than kMaxCodingStates sets of values.
bool parseCodingStates(const char* text, double unit_us, CodingStates* states);

}  // namespace burstlex

#endif  // BURSTLEX_CODING_STATES_H_
