// A capture: one IR code as a capture file holds it, and the faults met reading one.
#ifndef CAPTURE_CAPTURE_H_
#define CAPTURE_CAPTURE_H_

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "report/playable_timing.h"

// The most durations one capture may hold (a learned code of the tool holds at most 4092).
constexpr size_t kMostCaptureDurations = 65536;

// The longest duration a capture may hold is the longest the tool exports (kLongestDurationUs).

// The space that closes a capture whose last duration is a mark: the silence after it.
constexpr int32_t kClosingSpaceUs = 100000;

struct Capture {
  std::string name;  // the input's name and the code's own (a line number, a signal's name)
  // Given in the hex form: its words (type, carrier word, once and repeat counts, burst
  // words), whose timing is the tool's reading of them. Empty otherwise.
  std::vector<uint16_t> words;
  // Otherwise: the carrier (0: none) and the durations in µs, mark first, an even count;
  // the last `repeatPairs` pairs are the repeat part (0 for a capture of one press).
  int32_t frequencyHz = 0;
  std::vector<int32_t> durations;
  int32_t repeatPairs = 0;
};

// What was wrong in an input, and where: the line (1 for the first), 0 for the input whole.
struct InputFault {
  uint32_t line = 0;
  std::string reason;
};

// Where a reader hands what it found, in input order.
struct CaptureSink {
  std::function<void(const Capture&)> capture;
  std::function<void(const InputFault&)> fault;
};

#endif  // CAPTURE_CAPTURE_H_
