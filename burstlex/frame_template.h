// A frame of an IR protocol as a list of steps (durations, fields, lead-out), compiled from
// the body of its IRP description, e.g. "16,-8,D:8,S:8,F:8,~F:8,1,^108m".
#ifndef BURSTLEX_FRAME_TEMPLATE_H_
#define BURSTLEX_FRAME_TEMPLATE_H_

#include <cstddef>
#include <cstdint>
#include <vector>

#include "burstlex/definitions.h"
#include "burstlex/timing.h"

namespace burstlex {

constexpr int kMaxSymbols = 16;         // a symbol carries up to four bits
constexpr int kMaxSymbolDurations = 8;  // durations of one symbol, merged neighbours apart

// A bit coding such as <1,-1|1,-3>: 2, 4, 8 or 16 symbols (one to four bits each, the first
// bit sent being the symbol's upper bit). Durations in µs, marks positive, spaces negative.
// `fine_space_us` is set for codings whose symbols differ by a space only a little longer
// than the next (XMP's steps of 136 µs): half the smallest step, within which a space is
// judged together with its mark, as the symbol's period.
struct Coding {
  int symbol_count = 0;
  int bits_per_symbol = 0;
  int length[kMaxSymbols] = {};
  double us[kMaxSymbols][kMaxSymbolDurations] = {};
  double fine_space_us = 0;
  bool marks_first = false;  // every symbol begins with a mark (pulse-distance codings)
  // Every symbol one mark and one space, the coding no fine one: a symbol's pair of durations
  // can be judged against each symbol directly. The shortest observed mark and space each
  // symbol accepts (shortestFit of its durations).
  bool pairs = false;
  double shortest_mark_us[kMaxSymbols] = {};
  double shortest_space_us[kMaxSymbols] = {};
  // Each symbol's mark and space as the matcher judges them, worked out once: their lean
  // windows (timing.h) and their weights in the frame's timing fit (timing_fit.h).
  LeanWindow mark_window[kMaxSymbols];
  LeanWindow space_window[kMaxSymbols];
  double mark_weight[kMaxSymbols] = {};
  double space_weight[kMaxSymbols] = {};
  double mark_weight_sq[kMaxSymbols] = {};  // and their squares
  double space_weight_sq[kMaxSymbols] = {};
  bool same_marks = false;  // a pairs coding whose symbols all begin with one mark (pulse distance)
  // The symbols' space windows, as far as they reach, overlap nowhere: a space fits one at most.
  bool spaces_apart = false;
  // Two symbols of one mark whose spaces lie apart (NEC's): a symbol whose mark and space each
  // lie within the slack of their nominal lengths, no shorter than their shortest fit, reads
  // without a lean, as the symbol whose far window holds the space; the bounds of that case and
  // the far reach of the shorter space's window (that of value common_lower).
  bool common_pulse_distance = false;
  int common_lower = 0;
  double common_split_us = 0;
  double common_mark_low_us = 0, common_mark_high_us = 0;
  double common_space_low_us[2] = {}, common_space_high_us[2] = {};
};

enum class StepKind : uint8_t { kDuration, kField, kLeadOut };

// The range a field of the frame may take, from a parameter list such as [D:5..8].
struct FieldRange {
  char letter = 0;
  uint32_t min = 0;
  uint32_t max = 0;
};

struct Step {
  StepKind kind = StepKind::kDuration;
  double us = 0;     // duration: signed µs; lead-out: gap, or frame extent when pad
  bool pad = false;  // lead-out ^T: pads the frame to T µs from its start
  char letter = 0;   // field letter, 0 for a constant
  uint32_t constant = 0;
  int width = 0;            // bits sent; for X:L the most field L's range allows
  int min_width = 0;        // the fewest bits sent (X:L), else width
  char width_letter = 0;    // X:L: as many bits as field L holds
  int shift = 0;            // lowest field bit sent (X:n:m)
  bool complement = false;  // ~X
  bool msb = false;         // bit order of this field
  int coding = 0;           // 0: the protocol's coding, 1: the local one of <...>(...)
};

struct CodingStates;

struct FrameTemplate {
  std::vector<Step> steps;
  Coding coding[2];
  // A coding whose symbols depend on those before them (coding_states.h), held by the protocol:
  // coding[0] is its first state's, and every symbol of the frame is read in the state it stands
  // in; null for a plain coding.
  const CodingStates* states = nullptr;
  uint32_t letters = 0;   // bit (letter - 'A') set for each field the frame sends
  uint32_t assigned = 0;  // fields the frame fixes (T=8): the same in every copy
  uint32_t assigned_value[26] = {};
  std::vector<FieldRange> ranges;
  std::vector<Definition> definitions;  // fields computed from others: {C=D^S^F}
  double longest_symbol_space_us = 0;   // longest space symbols make, merged ones included
  double first_mark_min_us = 0;         // bounds of the frame's first mark, merges included
  double first_mark_max_us = 0;
  double first_mark_lowest_us = 0;  // and of an observed one (shortestFit, longestFit of them)
  double first_mark_highest_us = 0;
  // A frame of fields of one-bit mark-and-space symbols of fixed width, each field's last space
  // closed by a mark (or, for the frame's last field, merged with its gap), can be read step by
  // step where each symbol fits one value only
  // (frame_match.cpp): the most segments a search of such a frame lays before it reaches the
  // frame's end, generously counted; -1 for any other frame.
  int linear_charge = -1;
  bool plain = false;          // no step is a field: durations and the lead-out only (a ditto)
  bool common_fields = false;  // some field is of a coding common_pulse_distance holds for
};

// Parses "<1,-1|1,-3>" (the angle brackets optional) with durations in units of `unit_us`.
bool parseCoding(const char* text, double unit_us, Coding* coding);

// Parses a frame body with the protocol's coding, unit and default bit order. The last space
// of the frame becomes its lead-out. Beyond plain durations and fields the body may hold
// assignments (T=8: the frame sends field T with this value), fields of a width given by
// another field (F:D), a local coding whose symbols are bits of the protocol's coding
// (<1:2|2:2>(F:D): each bit of F sent as two bits), fields that share a symbol (T:1,X:7 with
// two bits per symbol), then definitions of fields computed from others ({C=D^S^F}) and a
// parameter list of field ranges ([D:5..8]). False on text the parser does not know.
bool parseFrame(const char* text, const Coding& coding, double unit_us, bool msb,
                FrameTemplate* frame);

// The first step after field step `index` that is no space: the field's last symbol's space
// and the spaces before it lie on one observed duration.
std::size_t afterSpaces(const FrameTemplate& frame, std::size_t index);

// Nominal µs of the frame's lead-out when every symbol takes its longest form (the shortest
// lead-out a ^ pad can leave).
double shortestLeadOut(const FrameTemplate& frame);

}  // namespace burstlex

#endif  // BURSTLEX_FRAME_TEMPLATE_H_
