// The protocols the library recognises, one row of data each (protocol_table.cpp); the rows
// are compiled into the matcher's form in protocol_compile.cpp.
#ifndef BURSTLEX_PROTOCOL_TABLE_H_
#define BURSTLEX_PROTOCOL_TABLE_H_

#include <cstdint>

#include "burstlex/fields.h"
#include "burstlex/frame_match.h"

namespace burstlex {

// What the repetition of a signal must look like for a row's name to apply.
enum class RepeatRule : uint8_t {
  kAny,
  kWithRepeatFrame,  // at least one repeat frame (NEC1 ditto)
  kRepeating,        // the frame repeats, or sits in the repeat part (NEC2)
  kOnce,             // the frame once in the once part, nothing repeating (NEC)
};

// The value a row reports in hex[0], or -1.
using HexRule = int32_t (*)(const Fields&);

// The flags of a row, joined with |. Every row names its bit order; the others are set only
// where they apply.
enum RowFlag : uint8_t {
  kLsbFirst = 0,             // fields are sent least significant bit first (no kMsbFirst)
  kMsbFirst = 1 << 0,        // fields are sent most significant bit first
  kNeedsCarrier = 1 << 1,    // a code learned without carrier does not pass the carrier range
  kRepeatMayStart = 1 << 2,  // a signal may begin with its repeat frame
  kNecSubdevice = 1 << 3,    // no subdevice reported when S = 255 - D
  kSubdeviceNot15 = 1 << 4,  // no subdevice reported when S = 15, the value nearly all carry
};
using RowFlags = uint8_t;

// A protocol as written in its IRP description. Frames are IRP frame bodies.
struct ProtocolRow {
  const char* name;
  double unit_us;
  RowFlags flags;
  const char* coding;
  const char* frame;    // the first frame
  const char* repeat;   // sent while the button is held, when not the first frame ("")
  const char* wrapper;  // a fixed frame that may come before and after the data ("")
  RepeatRule rule;
  int32_t min_hz;    // carrier range; a code without carrier passes unless the row has
  int32_t max_hz;    // kNeedsCarrier
  const char* misc;  // letters shown in misc, e.g. "T"; "B1": B only where it is not 1
  FieldCheck check;  // nullptr: none
  HexRule hex;       // nullptr: none
};

inline bool hasFlag(const ProtocolRow& row, RowFlag flag) {
  return (row.flags & flag) != 0;
}

// The rows in order of preference: where one signal fits two rows, the earlier one wins.
const ProtocolRow* protocolRows(int* count);

}  // namespace burstlex

#endif  // BURSTLEX_PROTOCOL_TABLE_H_
