// Whether a code's learned form is one that a sender can play, and the form
// the writers export. A damaged record can hold any carrier word and burst
// words: a carrier of 84 Hz or a space of thirteen minutes would be handed to
// LIRC, an IR blaster or a handheld tool as if real, and stop or hang them.
#ifndef REPORT_PLAYABLE_TIMING_H_
#define REPORT_PLAYABLE_TIMING_H_

#include <cstdint>
#include <string>

#include "report/code_record.h"

constexpr int32_t kLeastCarrierHz = 10000;  // 0 too: sent without carrier
constexpr int32_t kMostCarrierHz = 500000;
constexpr int32_t kLongestDurationUs = 0xFFFFFF;  // LIRC's largest duration, about 16.8 s

struct PlayableTiming {
  bool playable = false;
  CodeTiming timing;  // playable: the code's timing, a too long final space clamped
  std::string note;   // why it is not playable, or what was clamped; empty: nothing to say
};

// `timing` checked: a carrier of 0 or from 10 kHz to 500 kHz, at least one
// duration, every duration from 1 µs to kLongestDurationUs. A longer space at
// the end of the once or repeat part (where a frame's lead-out lies) is
// clamped to kLongestDurationUs and noted.
PlayableTiming playableTiming(const CodeTiming& timing);

#endif  // REPORT_PLAYABLE_TIMING_H_
