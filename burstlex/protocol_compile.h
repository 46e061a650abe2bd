// The protocol table's rows compiled into the form the matcher uses: each row's frames parsed
// into templates, the gap a first frame needs and the capture habits the frames allow.
#ifndef BURSTLEX_PROTOCOL_COMPILE_H_
#define BURSTLEX_PROTOCOL_COMPILE_H_

#include <memory>
#include <vector>

#include "burstlex/frame_template.h"
#include "burstlex/protocol_table.h"

namespace burstlex {

// A row with its frames compiled.
struct Protocol {
  // Constructed member by member, every member with its initial value below: a protocol is
  // some 16 KB, and value-initialising it would first zero it all once more.
  Protocol() {}

  const ProtocolRow* row = nullptr;
  FrameTemplate frame;
  FrameTemplate repeat;
  FrameTemplate wrapper;
  bool has_repeat = false;
  bool has_wrapper = false;
  std::shared_ptr<const CodingStates> coding_states;  // the frames' coding of states, if any
  double min_gap_us = 0;  // the space before a signal's first frame, unless it starts a part
  // Capture habits the frames allow (protocol_habits.cpp).
  // A frame made of two halves that each carry all its fields (Denon's), either of which may
  // be stored alone: the two, where has_halves, else null (few rows have them, and a template
  // is some 5 KB).
  std::shared_ptr<const FrameTemplate[]> half;
  bool has_halves = false;
  bool repeat_lacks_lead_in = false;  // the repeat frame is the first without its lead-in (JVC's)
  double longest_mark_us = 0;    // no observed mark of the protocol is longer (tolerance included;
                                 // merged half-bits and a following symbol's mark too)
  bool reads_by_period = false;  // a pulse-width frame, readable by bit periods (frame_match.h)
  bool reads_any_marks = false;  // a frame readable by its periods whatever its marks
  // The observed periods of the first pair of a signal read so (any frame that may open it),
  // jitter included; 0 and the largest double where they are not bounded.
  double any_marks_period_lo_us = 0;
  double any_marks_period_hi_us = 0;
  double symbol_period_us = 0;  // the shortest nominal length of a symbol of the frame's coding
  // The pair, counted from a first frame's first, whose space holds its lead-out, where every
  // reading of the row's first frame has that many pairs (protocol_habits.cpp); -1 elsewhere.
  int lead_out_pair = -1;
  std::vector<int> rivals;  // other rows whose frames the same bursts can fit (by index)
  // For each rival, whether its frame has the same timing (coding and durations, its lead-out
  // aside): read from the same bursts, it fits exactly as well.
  std::vector<bool> rival_timed_alike;
};

// All rows compiled, in the same order; a row whose text does not parse is left out.
const std::vector<Protocol>& protocols();

// Compiles one row; false when one of its texts does not parse.
bool compileProtocol(const ProtocolRow& row, Protocol* out);

}  // namespace burstlex

#endif  // BURSTLEX_PROTOCOL_COMPILE_H_
