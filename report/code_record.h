// The IR code record that a row belongs to, whole: what the JSON and LIRC
// writers show of a code beside the report's columns.
#ifndef REPORT_CODE_RECORD_H_
#define REPORT_CODE_RECORD_H_

#include <cstdint>
#include <vector>

// A code as a learned code sends it: the carrier and the burst durations in
// microseconds, mark first, the once part before the repeat part.
struct CodeTiming {
  int32_t frequencyHz = 0;  // 0: sent without carrier
  std::vector<int32_t> once;
  std::vector<int32_t> repeat;
};

struct CodeRecord {
  bool present = false;  // the row belongs to a valid IR code record
  uint32_t serial = 0;   // counts the records interpreted: all rows of one record share it
  // Type, carrier, once count, repeat count, then every burst word.
  std::vector<uint16_t> words;
  // The learned form: a learned code's own timing, or a predefined code
  // rendered by the decoder library. False when there is none.
  bool timed = false;
  CodeTiming timing;
  // False when nothing interprets the code: its one row is the hex form.
  bool interpreted = true;
};

#endif  // REPORT_CODE_RECORD_H_
