// The generic reading of a regular code that no protocol of the table reads: its frame
// structure, its bit coding and its data bits, reported as a protocol name beginning with "?"
// and an IRP description of what was measured.
#ifndef BURSTLEX_ANALYZER_H_
#define BURSTLEX_ANALYZER_H_

#include "burstlex/burst_stream.h"
#include "burstlex/decode_text.h"

namespace burstlex {

// One reading: the texts the entry point reports and the pairs the frames span.
struct Reading {
  char protocol[kTextBytes] = {};  // "?PW27": coding and bit count
  char misc[kTextBytes] = {};      // the IRP form, the data bits as the value of D
  char error[kTextBytes] = {};     // the repairs the reading needed
  int start_pair = 0;
  int end_pair = 0;  // first pair after the frames read
};

// Reads the code's distinct frames, in order of their first copy, into up to `max` readings;
// returns how many. Codes too short or too irregular to hold a code give none.
int analyzeCode(const BurstStream& stream, Reading* readings, int max);

// Reading number `index` (0 the first) as the entry point reports it: protocol, misc and error
// set, device, sub-device, OBC and hex -1. False where the code has no such reading.
bool readingValues(const BurstStream& stream, int index, DecodeValues* values, int* start_pair,
                   int* end_pair);

}  // namespace burstlex

#endif  // BURSTLEX_ANALYZER_H_
