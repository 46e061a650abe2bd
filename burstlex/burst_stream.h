// A learned code's durations as the remote sends them: the once part, then the repeat part
// twice, so that a frame that wraps around the end of the repeat part is seen whole.
#ifndef BURSTLEX_BURST_STREAM_H_
#define BURSTLEX_BURST_STREAM_H_

#include <cstdint>
#include <vector>

namespace burstlex {

// Durations alternate mark (even index) and space (odd index), in µs.
struct BurstStream {
  const int32_t* durations = nullptr;
  int once_pairs = 0;
  int repeat_pairs = 0;
  int32_t frequency_hz = 0;    // 0: the code was learned without carrier
  const double* us = nullptr;  // when set: every duration of the stream, as durationAt gives it
};

// Pairs stored in the code, and durations in the stream (the repeat part counted twice).
inline int codePairs(const BurstStream& s) {
  return s.once_pairs + s.repeat_pairs;
}
inline int streamLength(const BurstStream& s) {
  return 2 * (s.once_pairs + 2 * s.repeat_pairs);
}

inline bool isMarkIndex(int i) {
  return (i & 1) == 0;
}

// Duration i of the stream, 0 <= i < streamLength; negative values count as 0.
double storedDurationAt(const BurstStream& s, int i);
inline double durationAt(const BurstStream& s, int i) {
  return s.us != nullptr ? s.us[i] : storedDurationAt(s, i);
}

// The stream's durations laid out once (streamLength of them, into `us`), for the scan's many
// reads: `s` with them set.
BurstStream withDurations(const BurstStream& s, std::vector<double>* us);
// The same into `us`, which has room for streamLength(s) durations.
BurstStream withDurationsIn(const BurstStream& s, double* us);

// Whether duration i is the last one of the once part or of a copy of the repeat part, where
// learners cut or stretch the gap.
bool isPartEnd(const BurstStream& s, int i);

}  // namespace burstlex

#endif  // BURSTLEX_BURST_STREAM_H_
