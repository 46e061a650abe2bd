// The protocols the library recognises, one row of data each.
#ifndef BURSTLEX_PROTOCOL_TABLE_H_
#define BURSTLEX_PROTOCOL_TABLE_H_

#include <cstdint>
#include <memory>
#include <vector>

#include "burstlex/fields.h"
#include "burstlex/frame_match.h"
#include "burstlex/frame_template.h"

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

// A protocol as written in its IRP description. Frames are IRP frame bodies.
struct ProtocolRow {
  const char* name;
  double unit_us;
  bool msb;
  const char* coding;
  const char* frame;    // the first frame
  const char* repeat;   // sent while the button is held, when not the first frame ("")
  const char* wrapper;  // a fixed frame that may come before and after the data ("")
  RepeatRule rule;
  int32_t min_hz;  // carrier range; a code without carrier passes unless
  int32_t max_hz;  // needs_carrier is set
  bool needs_carrier;
  bool repeat_may_start;  // a signal may begin with its repeat frame
  bool nec_subdevice;     // no subdevice reported when S = 255 - D
  const char* misc;       // letters shown in misc, e.g. "T"
  FieldCheck check;       // nullptr: none
  HexRule hex;            // nullptr: none
};

// A row with its frames compiled.
struct Protocol {
  const ProtocolRow* row;
  FrameTemplate frame;
  FrameTemplate repeat;
  FrameTemplate wrapper;
  bool has_repeat;
  bool has_wrapper;
  double min_gap_us;  // the space before a signal's first frame, unless it starts a part
  // Capture habits the frames allow (protocol_habits.cpp).
  // A frame made of two halves that each carry all its fields (Denon's), either of which may
  // be stored alone: the two, where has_halves, else null (few rows have them, and a template
  // is some 5 KB).
  std::shared_ptr<const FrameTemplate[]> half;
  bool has_halves;
  bool repeat_lacks_lead_in;  // the repeat frame is the first without its lead-in (JVC's)
  double longest_mark_us;     // no observed mark of the protocol is longer (tolerance included;
                              // merged half-bits and a following symbol's mark too)
  bool reads_by_period;       // a pulse-width frame, readable by bit periods (frame_match.h)
  std::vector<int> rivals;    // other rows whose frames the same bursts can fit (by index)
};

// The rows in order of preference: where one signal fits two rows, the earlier one wins.
const ProtocolRow* protocolRows(int* count);

// All rows compiled, in the same order; a row whose text does not parse is left out.
const std::vector<Protocol>& protocols();

// Compiles one row; false when one of its texts does not parse.
bool compileProtocol(const ProtocolRow& row, Protocol* out);

}  // namespace burstlex

#endif  // BURSTLEX_PROTOCOL_TABLE_H_
