// A frame of an IR protocol as a list of steps (durations, fields, lead-out), compiled from
// the body of its IRP description, e.g. "16,-8,D:8,S:8,F:8,~F:8,1,^108m".
#ifndef BURSTLEX_FRAME_TEMPLATE_H_
#define BURSTLEX_FRAME_TEMPLATE_H_

#include <cstdint>
#include <vector>

namespace burstlex {

// A bit coding such as <1,-1|1,-3>: 2 symbols (one bit each) or 4 (two bits each, the first
// bit sent being the symbol's upper bit). Durations in µs, marks positive, spaces negative.
struct Coding {
  int symbol_count = 0;
  int bits_per_symbol = 0;
  int length[4] = {};
  double us[4][4] = {};
};

enum class StepKind : uint8_t { kDuration, kField, kLeadOut };

struct Step {
  StepKind kind = StepKind::kDuration;
  double us = 0;     // duration: signed µs; lead-out: gap, or frame extent when pad
  bool pad = false;  // lead-out ^T: pads the frame to T µs from its start
  char letter = 0;   // field letter, 0 for a constant
  uint32_t constant = 0;
  int width = 0;            // bits sent
  int shift = 0;            // lowest field bit sent (X:n:m)
  bool complement = false;  // ~X
  bool msb = false;         // bit order of this field
  int coding = 0;           // 0: the protocol's coding, 1: the local one of <...>(...)
};

struct FrameTemplate {
  std::vector<Step> steps;
  Coding coding[2];
  uint32_t letters = 0;                // bit (letter - 'A') set for each field the frame sends
  double longest_symbol_space_us = 0;  // longest space symbols make, merged ones included
  double first_mark_min_us = 0;        // bounds of the frame's first mark, merges included
  double first_mark_max_us = 0;
};

// Parses "<1,-1|1,-3>" (the angle brackets optional) with durations in units of `unit_us`.
bool parseCoding(const char* text, double unit_us, Coding* coding);

// Parses a frame body with the protocol's coding, unit and default bit order. The last space
// of the frame becomes its lead-out. False on text the parser does not know.
bool parseFrame(const char* text, const Coding& coding, double unit_us, bool msb,
                FrameTemplate* frame);

// Nominal µs of the frame's lead-out when every symbol takes its longest form (the shortest
// lead-out a ^ pad can leave).
double shortestLeadOut(const FrameTemplate& frame);

}  // namespace burstlex

#endif  // BURSTLEX_FRAME_TEMPLATE_H_
