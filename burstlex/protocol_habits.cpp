// The capture habits a protocol's frames allow, derived from the frames themselves, so that a
// new row gets them without a word of its own.
#include "burstlex/protocol_habits.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "burstlex/frame_match.h"
#include "burstlex/level_runs.h"
#include "burstlex/timing.h"

namespace burstlex {

namespace {

// A part of the row's frame, read with the coding the whole frame was read with.
bool compileText(const ProtocolRow& row, const Protocol& p, const std::string& text,
                 FrameTemplate* frame) {
  return parseFrame(text.c_str(), p.frame.coding[0], row.unit_us, hasFlag(row, kMsbFirst), frame);
}

uint32_t letterBit(char c) {
  return c >= 'A' && c <= 'Z' ? 1u << (c - 'A') : 0;
}

// A frame such as D:5,F:8,0:2,1,-165,D:5,~F:8,3:2,1,-165 is two frames in one: the body splits
// at a comma into two parts that each send every field and end in a lead-out at least half the
// frame's. Definitions and ranges after the body ({...}, [...]) hold for either half.
void compileHalves(const ProtocolRow& row, Protocol* p) {
  p->has_halves = false;
  p->half = nullptr;
  const uint32_t letters = p->frame.letters;
  if (letters == 0) return;
  const std::string_view text = row.frame;
  const std::string_view body = text.substr(0, std::min(text.find('{'), text.find('[')));
  const std::string_view after = text.substr(body.size());
  // The letters of the body from each place to its end.
  std::vector<uint32_t> letters_from(body.size() + 1, 0);
  for (size_t i = body.size(); i-- > 0;) letters_from[i] = letters_from[i + 1] | letterBit(body[i]);
  const double lead_out = shortestLeadOut(p->frame);
  std::shared_ptr<FrameTemplate[]> halves;  // made at the first comma that may split
  uint32_t letters_before = 0;              // of the body up to the comma
  int depth = 0;
  for (size_t comma = 0; comma < body.size(); ++comma) {
    const char c = body[comma];
    if (c == '<' || c == '(') ++depth;
    if (c == '>' || c == ')') --depth;
    // Only commas between items (not those inside <...>(...)) split the body. A part sends no
    // field whose letter its body lacks (definitions and ranges send none): most commas split
    // off a part that lacks some, known before either part is read.
    const bool split = c == ',' && depth == 0 && (letters_before & letters) == letters &&
                       (letters_from[comma + 1] & letters) == letters;
    letters_before |= letterBit(c);
    if (!split) continue;
    if (halves == nullptr) halves.reset(new FrameTemplate[2]);
    const std::string first_text = std::string(body.substr(0, comma)) + std::string(after);
    const std::string second_text = std::string(body.substr(comma + 1)) + std::string(after);
    FrameTemplate& first = halves[0];
    FrameTemplate& second = halves[1];
    if (!compileText(row, *p, first_text, &first) || first.letters != letters) continue;
    if (!compileText(row, *p, second_text, &second) || second.letters != letters) continue;
    if (shortestLeadOut(first) < lead_out * kLeadOutShare) continue;
    p->half = std::move(halves);
    p->has_halves = true;
    return;
  }
}

bool sameStep(const Step& a, const Step& b) {
  return a.kind == b.kind && a.us == b.us && a.pad == b.pad && a.letter == b.letter &&
         a.constant == b.constant && a.width == b.width && a.shift == b.shift &&
         a.min_width == b.min_width && a.width_letter == b.width_letter &&
         a.complement == b.complement && a.msb == b.msb && a.coding == b.coding;
}

// Whether `repeat` is `frame` after its leading durations (the lead-in).
bool isFrameWithoutLeadIn(const FrameTemplate& frame, const FrameTemplate& repeat) {
  size_t lead = 0;
  while (lead < frame.steps.size() && frame.steps[lead].kind == StepKind::kDuration) ++lead;
  if (lead == 0 || frame.steps.size() - lead != repeat.steps.size()) return false;
  for (size_t i = 0; i < repeat.steps.size(); ++i) {
    if (!sameStep(frame.steps[lead + i], repeat.steps[i])) return false;
  }
  return true;
}

// The longest mark a frame can show: its longest mark duration or symbol mark, merged with
// the leading mark of a symbol that follows. In a coding of one level a bit every bit may join the
// run, so a mark may last the frame's marks and every bit of its fields together.
double longestMark(const FrameTemplate& f) {
  if (isLevelCoding(f.coding[0]) && f.coding[0].symbol_count == 2) {
    double run = 0;
    for (const Step& s : f.steps) {
      if (s.kind == StepKind::kDuration && s.us > 0) run += s.us;
      if (s.kind == StepKind::kField) run += s.width * f.coding[0].us[1][0];
    }
    return run;
  }
  double longest = 0, leading = 0;
  for (const Coding& c : f.coding) {
    for (int i = 0; i < c.symbol_count; ++i) {
      if (c.length[i] > 0 && c.us[i][0] > 0) leading = std::max(leading, c.us[i][0]);
      for (int k = 0; k < c.length[i]; ++k) longest = std::max(longest, c.us[i][k]);
    }
  }
  for (const Step& s : f.steps) {
    if (s.kind == StepKind::kDuration) longest = std::max(longest, s.us);
  }
  return longest + leading;
}

// --- Rivals. ---

// One place of a frame's layout: a duration or lead-out (with its nominal µs), or one symbol of
// a pulse coding (each symbol a mark and a space).
struct Slot {
  int kind;  // 1 mark, -1 space, 0 lead-out, 2 symbol
  double us;
  const Coding* coding;
};

bool isPulseCoding(const Coding& c) {
  if (c.bits_per_symbol != 1) return false;
  for (int i = 0; i < c.symbol_count; ++i) {
    if (c.length[i] != 2 || c.us[i][0] <= 0 || c.us[i][1] >= 0) return false;
  }
  return true;
}

// The layout of a frame, or an empty one where a coding is not a pulse coding (bi-phase
// frames merge their half-bits, and their rows keep the table's order).
std::vector<Slot> layoutOf(const FrameTemplate& f) {
  size_t count = 0;
  for (const Step& s : f.steps) count += s.kind == StepKind::kField ? s.width : 1;
  std::vector<Slot> slots;
  slots.reserve(count);
  for (const Step& s : f.steps) {
    if (s.kind == StepKind::kField) {
      const Coding& c = f.coding[s.coding];
      if (!isPulseCoding(c)) return {};
      for (int i = 0; i < s.width; ++i) slots.push_back({2, 0, &c});
    } else if (s.kind == StepKind::kLeadOut) {
      slots.push_back({0, s.us, nullptr});
    } else {
      slots.push_back({s.us > 0 ? 1 : -1, std::fabs(s.us), nullptr});
    }
  }
  return slots;
}

bool near(double a, double b) {
  return std::fabs(a - b) <= 0.01 * std::max(std::fabs(a), std::fabs(b));
}

bool sameCodingTiming(const Coding& a, const Coding& b) {
  if (a.symbol_count != b.symbol_count) return false;
  for (int i = 0; i < a.symbol_count; ++i) {
    for (int k = 0; k < 2; ++k) {
      if (!near(a.us[i][k], b.us[i][k])) return false;
    }
  }
  return true;
}

// Same layout, other timing: the same bursts may fit both frames.
bool rivalLayouts(const std::vector<Slot>& a, const std::vector<Slot>& b) {
  if (a.empty() || a.size() != b.size()) return false;
  bool same_timing = true;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].kind != b[i].kind) return false;
    if (a[i].kind == 2) {
      if (a[i].coding->symbol_count != b[i].coding->symbol_count) return false;
      same_timing = same_timing && sameCodingTiming(*a[i].coding, *b[i].coding);
    } else {
      same_timing = same_timing && near(a[i].us, b[i].us);
    }
  }
  return !same_timing;
}

// The frames a signal of the protocol may begin with: whole ones, and by a capture habit.
std::vector<std::vector<Slot>> wholeLayouts(const Protocol& p) {
  std::vector<std::vector<Slot>> layouts = {layoutOf(p.frame)};
  if (p.has_repeat && hasFlag(*p.row, kRepeatMayStart)) layouts.push_back(layoutOf(p.repeat));
  return layouts;
}

std::vector<std::vector<Slot>> habitLayouts(const Protocol& p) {
  std::vector<std::vector<Slot>> layouts;
  if (p.has_repeat && p.repeat_lacks_lead_in && !hasFlag(*p.row, kRepeatMayStart)) {
    layouts.push_back(layoutOf(p.repeat));
  }
  if (p.has_halves) {
    layouts.push_back(layoutOf(p.half[0]));
    layouts.push_back(layoutOf(p.half[1]));
  }
  return layouts;
}

bool anyRival(const std::vector<std::vector<Slot>>& a, const std::vector<std::vector<Slot>>& b) {
  for (const auto& x : a) {
    for (const auto& y : b) {
      if (rivalLayouts(x, y)) return true;
    }
  }
  return false;
}

// The shortest nominal length of a symbol of the coding, its durations added up.
double shortestSymbolUs(const Coding& coding) {
  double shortest = 0;
  for (int value = 0; value < coding.symbol_count; ++value) {
    double length = 0;
    for (int k = 0; k < coding.length[value]; ++k) length += std::fabs(coding.us[value][k]);
    shortest = value == 0 ? length : std::min(shortest, length);
  }
  return shortest;
}

// The periods the first pair of a signal read with marks of any length may have: those of its
// frame, its repeat frame and its halves (each may open a signal so), jitter included.
void anyMarksPeriods(Protocol* p) {
  p->any_marks_period_lo_us = 0;
  p->any_marks_period_hi_us = std::numeric_limits<double>::max();
  std::vector<const FrameTemplate*> frames{&p->frame};
  if (p->has_repeat) frames.push_back(&p->repeat);
  if (p->has_halves) frames.insert(frames.end(), {&p->half[0], &p->half[1]});
  double lo = std::numeric_limits<double>::max(), hi = 0;
  for (const FrameTemplate* frame : frames) {
    double frame_lo = 0, frame_hi = 0;
    if (!firstPeriodRange(*frame, &frame_lo, &frame_hi)) return;
    lo = std::min(lo, frame_lo);
    hi = std::max(hi, frame_hi);
  }
  p->any_marks_period_lo_us = lo * (1 - kJitter) - kSlackUs;
  p->any_marks_period_hi_us = hi * (1 + kJitter) + kSlackUs;
}

// Whether two frames have the same coding and the same durations outside their fields, their
// lead-outs aside.
bool sameCoding(const Coding& a, const Coding& b) {
  if (a.symbol_count != b.symbol_count) return false;
  for (int value = 0; value < a.symbol_count; ++value) {
    if (a.length[value] != b.length[value]) return false;
    for (int k = 0; k < a.length[value]; ++k) {
      if (a.us[value][k] != b.us[value][k]) return false;
    }
  }
  return true;
}

std::vector<double> plainDurations(const FrameTemplate& frame) {
  std::vector<double> us;
  for (const Step& step : frame.steps) {
    if (step.kind == StepKind::kDuration) us.push_back(step.us);
    if (step.kind == StepKind::kField && step.coding != 0) return {};  // a local coding
  }
  return us;
}

bool timedAlike(const FrameTemplate& a, const FrameTemplate& b) {
  const std::vector<double> a_us = plainDurations(a), b_us = plainDurations(b);
  return sameCoding(a.coding[0], b.coding[0]) && !a_us.empty() && a_us == b_us;
}

// The pair whose space holds the frame's lead-out, where the frame is a fixed number of pairs:
// durations of alternating marks and spaces and fields of fixed width in symbols of one mark and
// one space, nothing merging; -1 elsewhere.
int fixedLeadOutPair(const FrameTemplate& frame) {
  int pairs = 0;
  bool open_mark = false;
  for (const Step& step : frame.steps) {
    if (step.kind == StepKind::kDuration) {
      if ((step.us > 0) == open_mark) return -1;  // two marks or two spaces in a row merge
      if (step.us < 0) ++pairs;
      open_mark = step.us > 0;
    } else if (step.kind == StepKind::kField) {
      const Coding& coding = frame.coding[step.coding];
      if (!coding.pairs || step.width_letter != 0 || open_mark ||
          step.width % coding.bits_per_symbol != 0) {
        return -1;
      }
      pairs += step.width / coding.bits_per_symbol;
    } else {
      return open_mark ? pairs : pairs - 1;
    }
  }
  return -1;
}

// Where a signal of the row may begin with a frame read whole only (no half, no frame without
// its lead-in, no wrapper or repeat frame opening it), the pair of its first frame's lead-out.
int leadOutPairOf(const Protocol& p) {
  if (p.has_halves || p.repeat_lacks_lead_in || p.has_wrapper || hasFlag(*p.row, kRepeatMayStart)) {
    return -1;
  }
  return fixedLeadOutPair(p.frame);
}

}  // namespace

void compileHabits(const ProtocolRow& row, Protocol* p) {
  compileHalves(row, p);
  p->repeat_lacks_lead_in = p->has_repeat && isFrameWithoutLeadIn(p->frame, p->repeat);
  p->reads_by_period = isPulseWidth(p->frame.coding[0]) && p->frame.states == nullptr;
  p->reads_any_marks = !p->frame.plain && readsByPeriods(p->frame);
  anyMarksPeriods(p);
  p->symbol_period_us = shortestSymbolUs(p->frame.coding[0]);
  p->longest_mark_us = longestMark(p->frame);
  if (p->has_repeat) p->longest_mark_us = std::max(p->longest_mark_us, longestMark(p->repeat));
  if (p->has_wrapper) p->longest_mark_us = std::max(p->longest_mark_us, longestMark(p->wrapper));
  p->longest_mark_us = longestFit(p->longest_mark_us, true);
  p->lead_out_pair = leadOutPairOf(*p);
}

void findRivals(std::vector<Protocol>* protocols) {
  std::vector<std::vector<std::vector<Slot>>> whole, habits;
  for (const Protocol& p : *protocols) {
    whole.push_back(wholeLayouts(p));
    habits.push_back(habitLayouts(p));
  }
  for (size_t i = 0; i < protocols->size(); ++i) {
    for (size_t j = i + 1; j < protocols->size(); ++j) {
      // A later row rivals any opening of an earlier one; an earlier row, tried before, rivals
      // a later one only by its habits (its whole frame did not open where the later one did).
      const bool by_habits = anyRival(habits[i], whole[j]) || anyRival(habits[i], habits[j]);
      Protocol& a = (*protocols)[i];
      Protocol& b = (*protocols)[j];
      const bool a_rivals =
          by_habits || anyRival(whole[i], whole[j]) || anyRival(whole[i], habits[j]);
      if (!a_rivals) continue;
      // Only for the few pairs that rival: comparing the timing costs more than the layouts.
      const bool alike = timedAlike(a.frame, b.frame);
      a.rivals.push_back(static_cast<int>(j));
      a.rival_timed_alike.push_back(alike);
      if (by_habits) {
        b.rivals.push_back(static_cast<int>(i));
        b.rival_timed_alike.push_back(alike);
      }
    }
  }
}

}  // namespace burstlex
