// One scan per code: the last code's durations, signals and readings, kept per thread.
#include "burstlex/signal_cache.h"

#include <cstdint>
#include <cstring>

#include "burstlex/analyzer_shapes.h"

namespace burstlex {

namespace {

constexpr int kMaxCachedPairs = 2046;  // the tool's largest code: 1023 once and 1023 repeat

// Trivially destructible, so that it needs no destructor at thread or library exit.
struct LastCode {
  bool valid = false;
  int once_pairs = 0;
  int repeat_pairs = 0;
  int32_t frequency_hz = 0;
  int32_t durations[2 * kMaxCachedPairs] = {};
  int count = 0;
  Signal signals[kMaxSignals];
  int reading_count = -1;  // -1: not analyzed yet
  Reading readings[kMaxSignals];
};

LastCode& lastCode() {
  thread_local LastCode last;
  return last;
}

bool sameCode(const LastCode& last, const BurstStream& s) {
  return last.valid && last.once_pairs == s.once_pairs && last.repeat_pairs == s.repeat_pairs &&
         last.frequency_hz == s.frequency_hz &&
         std::memcmp(last.durations, s.durations, sizeof(int32_t) * 2 * codePairs(s)) == 0;
}

}  // namespace

const Signal* signalsOf(const BurstStream& stream, int* count) {
  LastCode& last = lastCode();
  if (codePairs(stream) > kMaxCachedPairs) {
    last.valid = false;
    last.reading_count = -1;
    last.count = findSignals(stream, last.signals, kMaxSignals);
    *count = last.count;
    return last.signals;
  }
  if (!sameCode(last, stream)) {
    last.valid = true;
    last.once_pairs = stream.once_pairs;
    last.repeat_pairs = stream.repeat_pairs;
    last.frequency_hz = stream.frequency_hz;
    std::memcpy(last.durations, stream.durations, sizeof(int32_t) * 2 * codePairs(stream));
    last.count = findSignals(stream, last.signals, kMaxSignals);
    last.reading_count = -1;
  }
  *count = last.count;
  return last.signals;
}

const Reading* readingsOf(const BurstStream& stream, int* count) {
  LastCode& last = lastCode();
  *count = 0;
  if (last.count > 0) return last.readings;
  if (last.reading_count < 0 || !last.valid) {
    last.reading_count =
        analyzeCode(stream, last.readings, kMaxSignals, AnalyzerSteps::kShortcuts, &runShapes());
  }
  *count = last.reading_count;
  return last.readings;
}

}  // namespace burstlex
