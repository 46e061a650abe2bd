// Index arithmetic over the once part and the looping repeat part.
#include "burstlex/burst_stream.h"

#include <algorithm>
#include <cstddef>

namespace burstlex {

double storedDurationAt(const BurstStream& s, int i) {
  const int stored = 2 * codePairs(s);
  const int index = i < stored ? i : 2 * s.once_pairs + (i - stored);
  const int32_t value = s.durations[index];
  return value < 0 ? 0.0 : static_cast<double>(value);
}

BurstStream withDurations(const BurstStream& s, std::vector<double>* us) {
  us->resize(static_cast<size_t>(streamLength(s)));
  return withDurationsIn(s, us->data());
}

namespace {

// A loop the compiler turns into vector code: a negative stored duration reads as 0.
void layNonNegative(const int32_t* durations, int count, double* laid) {
  for (int i = 0; i < count; ++i) {
    const int32_t d = durations[i];
    laid[i] = static_cast<double>(d > 0 ? d : 0);
  }
}

}  // namespace

BurstStream withDurationsIn(const BurstStream& s, double* laid) {
  const int stored = 2 * codePairs(s);
  const int length = streamLength(s);
  layNonNegative(s.durations, stored, laid);
  layNonNegative(s.durations + 2 * s.once_pairs, length - stored,
                 laid + stored);  // the repeat part once more
  BurstStream out = s;
  out.us = laid;
  return out;
}

bool isPartEnd(const BurstStream& s, int i) {
  const int once_end = 2 * s.once_pairs;
  if (i + 1 == once_end) return true;
  if (s.repeat_pairs == 0 || i < once_end) return false;
  // Inside the stream the repeat part is there twice: its ends are the two multiples.
  const int into = i + 1 - once_end;
  const int part = 2 * s.repeat_pairs;
  if (into <= 2 * part) return into == part || into == 2 * part;
  return into % part == 0;
}

}  // namespace burstlex
