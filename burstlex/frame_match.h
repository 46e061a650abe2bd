// Matching one frame template against a learned code's durations at a given position.
#ifndef BURSTLEX_FRAME_MATCH_H_
#define BURSTLEX_FRAME_MATCH_H_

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
};

// A pulse-width coding: two symbols, each a mark and a space, that differ in the mark only.
bool isPulseWidth(const Coding& coding);

// Reads a frame at stream index `start` (a mark). Fields of `seed` must come out the same
// (a repeat frame must agree with its first frame). The template's symbols are tried in
// turn, backtracking where merged half-bits leave more than one reading. `by_period` reads the
// symbols of a pulse-width coding by their period (mark plus space) alone, for captures whose
// marks sit between the symbols' (false where the frame's coding is no pulse-width one).
bool matchFrame(const BurstStream& stream, const FrameTemplate& frame, FieldCheck check, int start,
                const Fields& seed, FrameMatch* match, bool by_period = false);

// The same reading with every symbol found by the search, also those whose durations fit one
// symbol only (which matchFrame reads directly): the reference matchFrame must agree with.
bool matchFrameBySearch(const BurstStream& stream, const FrameTemplate& frame, FieldCheck check,
                        int start, const Fields& seed, FrameMatch* match, bool by_period = false);

}  // namespace burstlex

#endif  // BURSTLEX_FRAME_MATCH_H_
