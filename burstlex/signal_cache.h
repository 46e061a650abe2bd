// The signals of the code the decoder was given last. The tool asks for a code's decodes one
// call at a time, each call handing the same durations again; the scan runs once per code.
#ifndef BURSTLEX_SIGNAL_CACHE_H_
#define BURSTLEX_SIGNAL_CACHE_H_

#include "burstlex/analyzer.h"
#include "burstlex/burst_stream.h"
#include "burstlex/signal_scan.h"

namespace burstlex {

constexpr int kMaxSignals = 64;  // distinct signals reported for one code

// The distinct signals of `stream`, in order, at most kMaxSignals: from the last scan when it
// was of the same code (the same durations, counts and frequency), else from a new scan, kept
// for the next call. Each thread keeps its own last code. Codes longer than any the tool hands
// over (more than 2046 pairs) are scanned every time. The signals stay valid until the next
// call on the same thread.
const Signal* signalsOf(const BurstStream& stream, int* count);

// The analyzer's readings of `stream`, at most kMaxSignals, for a code in which signalsOf
// found no signal: analyzed once per code and kept with its signals, as valid as they are.
// `stream` is the code this thread gave signalsOf last, whose check of it holds for both.
// Each reading is written in a shape this thread's run has given already where it fits one
// (runShapes), so a code analyzed again after others may read in a shape met in between.
const Reading* readingsOf(const BurstStream& stream, int* count);

}  // namespace burstlex

#endif  // BURSTLEX_SIGNAL_CACHE_H_
