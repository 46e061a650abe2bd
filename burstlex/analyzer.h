// The generic reading of a regular code that no protocol of the table reads: its frame
// structure, its bit coding and its data bits, reported as a protocol name beginning with "?"
// and an IRP description of what was measured.
#ifndef BURSTLEX_ANALYZER_H_
#define BURSTLEX_ANALYZER_H_

#include "burstlex/burst_stream.h"
#include "burstlex/decode_text.h"

namespace burstlex {

struct ShapeMemory;

// One reading: the texts the entry point reports and the pairs the frames span.
struct Reading {
  char protocol[kTextBytes] = {};  // "?PW27": coding and bit count
  char misc[kTextBytes] = {};      // the IRP form, the data bits as the value of D
  char error[kTextBytes] = {};     // the repairs the reading needed
  int start_pair = 0;
  int end_pair = 0;  // first pair after the frames read
};

// How analyzeCode reaches its readings: with shortcuts (the decoder's way), which reject noise
// and skip selections where the stored durations already show what they would give, or taking
// every step, for tests that hold the shortcuts to the readings without them.
enum class AnalyzerSteps { kShortcuts, kEveryStep };

// Reads the code's distinct frames, in order of their first copy, into up to `max` readings;
// returns how many. Codes too short or too irregular to hold a code give none. The analyzer's
// one entry: the decoder calls it only for a code in which no protocol of the table reads a
// signal. Its cost grows linearly with the code's length.
// With a `memory`, each reading is written in the remembered shape it fits, or remembered as a
// shape of its own (analyzer_shapes.h); without, each reading has the shape it measures.
int analyzeCode(const BurstStream& stream, Reading* readings, int max,
                AnalyzerSteps steps = AnalyzerSteps::kShortcuts, ShapeMemory* memory = nullptr);

// The values the entry point reports for a reading: protocol, misc and error set; device,
// sub-device, OBC and hex -1.
void readingValues(const Reading& reading, DecodeValues* values);

}  // namespace burstlex

#endif  // BURSTLEX_ANALYZER_H_
