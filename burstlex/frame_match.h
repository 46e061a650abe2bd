// Matching one frame template against a learned code's durations at a given position.
#ifndef BURSTLEX_FRAME_MATCH_H_
#define BURSTLEX_FRAME_MATCH_H_

#include <cstdint>

#include "burstlex/burst_stream.h"
#include "burstlex/fields.h"
#include "burstlex/frame_template.h"

namespace burstlex {

// A check of a whole frame's fields beyond what the template states (a check byte).
using FieldCheck = bool (*)(const Fields&);

struct FrameMatch {
  Fields fields;
  int end = 0;                    // stream index of the first duration after the frame
  bool lead_out_missing = false;  // the gap ended a part and was far too short
  double residual = 0;            // how far the timing is from the fitted nominal (timing_fit.h)
  double scale = 1;               // the fit's scale and skew
  double skew_us = 0;
  // A pulse-width frame read by its periods whose last bit's mark was like the others: the
  // bit, whose space is the lead-out, cannot be told and reads as 0.
  bool last_bit_unknown = false;
};

// How a frame's marks are read. kPulseWidthPeriods: the symbols of a pulse-width coding by
// their period (mark plus space), for captures whose marks sit between the symbols'.
// kAnyMarks: every mark of any length, the symbols' marks alike, each space judged with the
// mark before it as the period they make, durations outside the symbols too (captures that
// keep only the start of each mark, or stretch every mark).
enum class MarkReading : uint8_t { kNominal, kPulseWidthPeriods, kAnyMarks };

// A pulse-width coding: two symbols, each a mark and a space, that differ in the mark only.
bool isPulseWidth(const Coding& coding);

// Whether every field of the frame (if any) is sent in symbols of one mark and one space, none
// of a fine coding, their periods apart: the frame can be read by its periods whatever its marks
// (MarkReading::kAnyMarks).
bool readsByPeriods(const FrameTemplate& frame);

// The nominal periods (mark plus space) the first pair of the frame can have, read with marks of
// any length: false where the frame's start does not bound them.
bool firstPeriodRange(const FrameTemplate& frame, double* lo_us, double* hi_us);

// Reads a frame at stream index `start` (a mark). Fields of `seed` must come out the same
// (a repeat frame must agree with its first frame). The template's symbols are tried in
// turn, backtracking where merged half-bits leave more than one reading. `reading` may read the
// marks by the periods instead (false where the frame cannot be read so).
bool matchFrame(const BurstStream& stream, const FrameTemplate& frame, FieldCheck check, int start,
                const Fields& seed, FrameMatch* match, MarkReading reading = MarkReading::kNominal);

// The same reading with every symbol found by the search, also those whose durations fit one
// symbol only (which matchFrame reads directly): the reference matchFrame must agree with.
bool matchFrameBySearch(const BurstStream& stream, const FrameTemplate& frame, FieldCheck check,
                        int start, const Fields& seed, FrameMatch* match,
                        MarkReading reading = MarkReading::kNominal);

}  // namespace burstlex

#endif  // BURSTLEX_FRAME_MATCH_H_
