// A small reader of IRP frame bodies: durations with u/m suffixes, fields X:n, X:n:m, ~X:n,
// X:-n (msb first), X:L (L bits), constants c:n, assignments L=n, the ^T lead-out, one local
// coding <...>(...) whose symbols may be bits of the protocol's coding, definitions and a
// parameter list.
#include "burstlex/frame_template.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "burstlex/level_runs.h"
#include "burstlex/timing.h"
#include "burstlex/timing_fit.h"

namespace burstlex {

namespace {

struct Reader {
  const char* p;
};

void skipBlanks(Reader* r) {
  while (*r->p == ' ') ++r->p;
}

// A plain integer such as 16 or -8, as strtod reads it: most numbers of the table are.
bool readInteger(Reader* r, double* value) {
  const char* p = r->p;
  const bool negative = *p == '-';
  if (negative) ++p;
  const char* digits = p;
  int64_t magnitude = 0;
  while (*p >= '0' && *p <= '9' && p - digits < 15) magnitude = magnitude * 10 + (*p++ - '0');
  // A fraction, an exponent, a hexadecimal number or more digits: strtod's own reading.
  if (p == digits || (*p >= '0' && *p <= '9') || *p == '.' || *p == 'e' || *p == 'E' || *p == 'x' ||
      *p == 'X') {
    return false;
  }
  const auto whole = static_cast<double>(magnitude);  // exact below 2^53
  *value = negative ? -whole : whole;
  r->p = p;
  return true;
}

bool readNumber(Reader* r, double* value) {
  if (readInteger(r, value)) return true;
  char* end = nullptr;
  *value = std::strtod(r->p, &end);
  if (end == r->p) return false;
  r->p = end;
  return true;
}

// A duration: units, or µs/ms with a u/m suffix.
bool readDuration(Reader* r, double unit_us, double* us) {
  double number = 0;
  if (!readNumber(r, &number)) return false;
  if (*r->p == 'u') {
    ++r->p;
    *us = number;
  } else if (*r->p == 'm') {
    ++r->p;
    *us = number * 1000.0;
  } else {
    *us = number * unit_us;
  }
  return true;
}

// The bits `value` of `width` sent with the coding `outer`, appended to one symbol's durations
// (a local coding such as <1:2|2:2> whose symbols are bits of the protocol's coding).
bool appendBits(const Coding& outer, uint32_t value, int width, bool msb, Coding* c, int index) {
  const int per = outer.bits_per_symbol;
  if (per == 0 || width <= 0 || width % per != 0) return false;
  for (int i = 0; i < width; i += per) {
    int symbol = 0;
    for (int k = 0; k < per; ++k) {
      const int bit = msb ? width - 1 - (i + k) : i + k;
      symbol = msb ? (symbol << 1) | static_cast<int>((value >> bit) & 1u)
                   : symbol | (static_cast<int>((value >> bit) & 1u) << k);
    }
    if (!msb) {  // lsb first: the symbol's upper bit is the one sent first
      int reversed = 0;
      for (int k = 0; k < per; ++k) reversed |= ((symbol >> k) & 1) << (per - 1 - k);
      symbol = reversed;
    }
    for (int k = 0; k < outer.length[symbol]; ++k) {
      const double us = outer.us[symbol][k];
      int& n = c->length[index];
      if (n > 0 && (c->us[index][n - 1] > 0) == (us > 0)) {
        c->us[index][n - 1] += us;
      } else {
        if (n == kMaxSymbolDurations) return false;
        c->us[index][n++] = us;
      }
    }
  }
  return true;
}

bool readSymbol(Reader* r, double unit_us, const Coding* outer, bool msb, Coding* c, int index) {
  for (;;) {
    skipBlanks(r);
    const char* colon = r->p;
    while (*colon >= '0' && *colon <= '9') ++colon;
    if (*colon == ':' && colon != r->p) {  // c:n, bits of the enclosing coding
      char* end = nullptr;
      const uint32_t value = static_cast<uint32_t>(std::strtoul(r->p, &end, 10));
      const long width = std::strtol(colon + 1, &end, 10);
      if (outer == nullptr || end == colon + 1 || width > 32) return false;
      r->p = end;
      if (!appendBits(*outer, value, static_cast<int>(width), msb, c, index)) return false;
    } else {
      double us = 0;
      if (c->length[index] == kMaxSymbolDurations || !readDuration(r, unit_us, &us)) return false;
      c->us[index][c->length[index]++] = us;
    }
    if (*r->p != ',') break;
    ++r->p;
  }
  return c->length[index] > 0;
}

// Half the smallest step between the spaces of a pulse-distance coding (every symbol one mark
// of one length and a space), where neighbouring spaces are closer than a jittered learner
// can tell apart; 0 for any other coding.
constexpr double kFineSpaceRatio = 1.4;

double fineSpaceUs(const Coding& c) {
  double step = 0;
  for (int i = 0; i < c.symbol_count; ++i) {
    if (c.length[i] != 2 || c.us[i][0] != c.us[0][0] || c.us[i][1] >= 0) return 0;
    for (int k = 0; k < c.symbol_count; ++k) {
      const double a = -c.us[i][1], b = -c.us[k][1];
      if (b > a && b < a * kFineSpaceRatio && (step == 0 || b - a < step)) step = b - a;
    }
  }
  return step / 2;
}

bool readCoding(Reader* r, double unit_us, const Coding* outer, bool msb, Coding* c) {
  *c = Coding{};
  const bool bracket = *r->p == '<';
  if (bracket) ++r->p;
  int count = 0;
  for (;;) {
    if (count == kMaxSymbols || !readSymbol(r, unit_us, outer, msb, c, count)) return false;
    ++count;
    if (*r->p != '|') break;
    ++r->p;
  }
  if (bracket && *r->p++ != '>') return false;
  int bits = 0;
  while ((1 << bits) < count) ++bits;
  if (count < 2 || (1 << bits) != count) return false;
  c->symbol_count = count;
  c->bits_per_symbol = bits;
  c->fine_space_us = fineSpaceUs(*c);
  // Runs of whole units (level_runs.h): each space judged with its mark as their period too.
  if (c->fine_space_us == 0 && isLevelCoding(*c)) {
    c->fine_space_us = kLevelPeriodWindow * levelUnitUs(*c);
  }
  c->marks_first = true;
  for (int i = 0; i < count; ++i) c->marks_first = c->marks_first && c->us[i][0] > 0;
  c->pairs = c->fine_space_us == 0;
  c->same_marks = true;
  for (int i = 0; i < count; ++i) {
    c->pairs = c->pairs && c->length[i] == 2 && c->us[i][0] > 0 && c->us[i][1] < 0;
    c->shortest_mark_us[i] = shortestFit(c->us[i][0], true);
    c->shortest_space_us[i] = shortestFit(-c->us[i][1], false);
    c->mark_window[i] = leanWindow(c->us[i][0]);
    c->space_window[i] = leanWindow(-c->us[i][1]);
    c->mark_weight[i] = fitWeight(c->us[i][0], true);
    c->space_weight[i] = fitWeight(-c->us[i][1], false);
    c->mark_weight_sq[i] = c->mark_weight[i] * c->mark_weight[i];
    c->space_weight_sq[i] = c->space_weight[i] * c->space_weight[i];
    c->same_marks = c->same_marks && c->us[i][0] == c->us[0][0];
  }
  c->same_marks = c->same_marks && c->pairs;
  c->spaces_apart = c->pairs;
  for (int i = 0; i < count; ++i) {
    for (int j = i + 1; j < count; ++j) {
      const LeanWindow &a = c->space_window[i], &b = c->space_window[j];
      if (!(a.high_far < b.low_far || b.high_far < a.low_far)) c->spaces_apart = false;
    }
  }
  c->common_pulse_distance = c->same_marks && c->spaces_apart && count == 2;
  if (c->common_pulse_distance) {
    c->common_lower = c->space_window[0].high_far < c->space_window[1].low_far ? 0 : 1;
    c->common_split_us = c->space_window[c->common_lower].high_far;
    c->common_mark_low_us = std::max(c->mark_window[0].low, c->shortest_mark_us[0]);
    c->common_mark_high_us = c->mark_window[0].high;
    for (int i = 0; i < 2; ++i) {
      c->common_space_low_us[i] = std::max(c->space_window[i].low, c->shortest_space_us[i]);
      c->common_space_high_us[i] = c->space_window[i].high;
    }
  }
  return true;
}

// X:n, X:n:m, ~X:n, X:-n or c:n, the reader standing on its first character.
bool readField(Reader* r, bool msb, int coding, FrameTemplate* f) {
  Step s;
  s.kind = StepKind::kField;
  s.msb = msb;
  s.coding = coding;
  if (*r->p == '~') {
    s.complement = true;
    ++r->p;
  }
  if (*r->p >= 'A' && *r->p <= 'Z') {
    s.letter = *r->p++;
  } else {
    char* end = nullptr;
    s.constant = static_cast<uint32_t>(std::strtoul(r->p, &end, 10));
    if (end == r->p) return false;
    r->p = end;
  }
  if (*r->p++ != ':') return false;
  char* end = nullptr;
  long width = 0;
  if (*r->p >= 'A' && *r->p <= 'Z') {  // X:L, a width given by field L
    s.width_letter = *r->p++;
    f->letters |= 1u << (s.width_letter - 'A');
  } else {
    width = std::strtol(r->p, &end, 10);
    if (end == r->p) return false;
    r->p = end;
  }
  if (width < 0) {
    s.msb = true;
    width = -width;
  }
  if (*r->p == ':') {
    ++r->p;
    s.shift = static_cast<int>(std::strtol(r->p, &end, 10));
    if (end == r->p) return false;
    r->p = end;
  }
  s.width = static_cast<int>(width);
  if (s.width_letter == 0 && (s.width <= 0 || s.width + s.shift > 32)) return false;
  if (s.width_letter != 0 && s.shift != 0) return false;
  if (s.letter != 0) f->letters |= 1u << (s.letter - 'A');
  f->steps.push_back(s);
  return true;
}

// L=n: the frame sends field L with the value n.
bool readAssignment(Reader* r, FrameTemplate* f) {
  const char letter = *r->p;
  r->p += 2;
  char* end = nullptr;
  const unsigned long value = std::strtoul(r->p, &end, 10);
  if (end == r->p) return false;
  r->p = end;
  f->assigned |= 1u << (letter - 'A');
  f->assigned_value[letter - 'A'] = static_cast<uint32_t>(value);
  return true;
}

bool isFieldItem(const char* p) {
  if (*p == '~' || (*p >= 'A' && *p <= 'Z')) return true;
  while ((*p >= '0' && *p <= '9')) ++p;
  return *p == ':';
}

bool readItems(Reader* r, double unit_us, bool msb, int coding, char close, FrameTemplate* f);

bool readItem(Reader* r, double unit_us, bool msb, int coding, FrameTemplate* f) {
  skipBlanks(r);
  if (*r->p == '<') {
    if (coding != 0 || !readCoding(r, unit_us, &f->coding[0], msb, &f->coding[1]) ||
        *r->p++ != '(') {
      return false;
    }
    return readItems(r, unit_us, msb, 1, ')', f);
  }
  if (*r->p >= 'A' && *r->p <= 'Z' && r->p[1] == '=') return readAssignment(r, f);
  if (isFieldItem(r->p)) return readField(r, msb, coding, f);
  Step s;
  if (*r->p == '^') {
    ++r->p;
    s.kind = StepKind::kLeadOut;
    s.pad = true;
  }
  if (!readDuration(r, unit_us, &s.us)) return false;
  if (s.pad && s.us <= 0) return false;
  f->steps.push_back(s);
  return true;
}

bool readItems(Reader* r, double unit_us, bool msb, int coding, char close, FrameTemplate* f) {
  for (;;) {
    if (!readItem(r, unit_us, msb, coding, f)) return false;
    skipBlanks(r);
    if (*r->p == ',') {
      ++r->p;
      continue;
    }
    if (close == '\0' && (*r->p == '{' || *r->p == '[')) return true;  // definitions, ranges
    if (*r->p != close) return false;
    if (close != '\0') ++r->p;
    return true;
  }
}

double longestSymbolUs(const Coding& c) {
  double longest = 0;
  for (int i = 0; i < c.symbol_count; ++i) {
    double total = 0;
    for (int k = 0; k < c.length[i]; ++k) total += c.us[i][k] < 0 ? -c.us[i][k] : c.us[i][k];
    if (total > longest) longest = total;
  }
  return longest;
}

double leadingSpace(const Coding& c, int symbol) {
  return c.length[symbol] > 0 && c.us[symbol][0] < 0 ? -c.us[symbol][0] : 0;
}

double trailingSpace(const Coding& c, int symbol) {
  const int n = c.length[symbol];
  return n > 0 && c.us[symbol][n - 1] < 0 ? -c.us[symbol][n - 1] : 0;
}

// The longest space that symbols can make, a space ending one symbol merging with a space
// beginning the next (bi-phase: two half-bits).
double longestDataSpace(const Coding (&codings)[2]) {
  double longest = 0, ending = 0, starting = 0;
  for (const Coding& c : codings) {
    for (int i = 0; i < c.symbol_count; ++i) {
      for (int k = 0; k < c.length[i]; ++k) longest = std::max(longest, -c.us[i][k]);
      ending = std::max(ending, trailingSpace(c, i));
      starting = std::max(starting, leadingSpace(c, i));
    }
  }
  return std::max(longest, ending + starting);
}

// Bounds of the first mark: a leading mark duration, or a symbol's first mark, either of them
// possibly merged with the leading mark of the symbol that follows.
void firstMarkBounds(FrameTemplate* f) {
  double shortest = 1e18, longest = 0, leading = 0;
  for (const Coding& c : f->coding) {
    for (int i = 0; i < c.symbol_count; ++i) {
      for (int k = 0; k < c.length[i]; ++k) {
        if (c.us[i][k] <= 0) continue;
        shortest = std::min(shortest, c.us[i][k]);
        longest = std::max(longest, c.us[i][k]);
        if (k == 0) leading = std::max(leading, c.us[i][k]);
        break;
      }
    }
  }
  const Step& first = f->steps.front();
  if (first.kind == StepKind::kDuration && first.us > 0) {
    f->first_mark_min_us = first.us;
    f->first_mark_max_us = first.us + leading;
  } else {
    f->first_mark_min_us = shortest;
    f->first_mark_max_us = longest + leading;
  }
}

// [L:min..max,...] after the frame body.
bool readRanges(Reader* r, FrameTemplate* f) {
  ++r->p;
  for (;;) {
    skipBlanks(r);
    FieldRange range;
    if (*r->p < 'A' || *r->p > 'Z' || r->p[1] != ':') return false;
    range.letter = *r->p;
    r->p += 2;
    char* end = nullptr;
    range.min = static_cast<uint32_t>(std::strtoul(r->p, &end, 10));
    if (end == r->p || std::strncmp(end, "..", 2) != 0) return false;
    r->p = end + 2;
    range.max = static_cast<uint32_t>(std::strtoul(r->p, &end, 10));
    if (end == r->p || range.max < range.min) return false;
    r->p = end;
    f->ranges.push_back(range);
    if (*r->p == ',') {
      ++r->p;
      continue;
    }
    if (*r->p++ != ']') return false;
    return true;
  }
}

const FieldRange* rangeOf(const FrameTemplate& f, char letter) {
  for (const FieldRange& range : f.ranges) {
    if (range.letter == letter) return &range;
  }
  return nullptr;
}

// X:L takes 1 to 32 bits as the range of L allows.
bool resolveWidths(FrameTemplate* f) {
  for (Step& s : f->steps) {
    if (s.kind != StepKind::kField) continue;
    s.min_width = s.width;
    if (s.width_letter == 0) continue;
    const FieldRange* range = rangeOf(*f, s.width_letter);
    if (range == nullptr || range->min < 1 || range->max > 32) return false;
    s.min_width = static_cast<int>(range->min);
    s.width = static_cast<int>(range->max);
  }
  return true;
}

// Every run of adjacent fields fills whole symbols (T:1,X:7 with two bits a symbol); a width
// given by another field needs one bit a symbol.
bool symbolsAreWhole(const FrameTemplate& f) {
  int run = 0, coding = 0;
  for (const Step& s : f.steps) {
    if (s.kind != StepKind::kField) {
      if (run % f.coding[coding].bits_per_symbol != 0) return false;
      run = 0;
      continue;
    }
    if (run % f.coding[coding].bits_per_symbol != 0 && s.coding != coding) return false;
    coding = s.coding;
    if (s.width_letter != 0 && f.coding[coding].bits_per_symbol != 1) return false;
    run += s.width;
  }
  return run % f.coding[coding].bits_per_symbol == 0;
}

// FrameTemplate::linear_charge. A search whose every symbol fits one value charges, before it
// reaches the end, the segments of the frame's steps and for each symbol its own two and those
// of every other value on the way to failing: two, the spaces after a field's last symbol, and
// the values of the next symbol, which fail at its first segment (or the lead-out, where the
// last field's last space and the frame's gap lie on one duration).
int linearCharge(const FrameTemplate& frame) {
  const long steps = static_cast<long>(frame.steps.size());
  long worst = steps;
  for (std::size_t i = 0; i < frame.steps.size(); ++i) {
    const Step& step = frame.steps[i];
    if (step.kind != StepKind::kField) continue;
    const Coding& coding = frame.coding[step.coding];
    if (!coding.pairs || !coding.marks_first || coding.bits_per_symbol != 1 ||
        step.width_letter != 0 || step.width <= 0 || step.width > 32 ||
        step.min_width != step.width) {
      return -1;
    }
    const std::size_t next = afterSpaces(frame, i);
    if (next == frame.steps.size()) return -1;
    const Step& closing = frame.steps[next];
    const bool ends_frame = closing.kind == StepKind::kLeadOut && next == i + 1 &&
                            next + 1 == frame.steps.size();  // the space merges with the gap
    if ((closing.kind == StepKind::kLeadOut && !ends_frame) ||
        (closing.kind == StepKind::kDuration && closing.us <= 0)) {
      return -1;
    }
    worst += step.width * (coding.symbol_count * (kMaxSymbols + 2 + steps) + 2);
    if (worst > 1000000) return -1;
  }
  return static_cast<int>(worst);
}

// Room for the steps of most frames of the table at once.
constexpr size_t kStepsReserved = 16;

}  // namespace

std::size_t afterSpaces(const FrameTemplate& frame, std::size_t index) {
  std::size_t next = index + 1;
  while (next < frame.steps.size() && frame.steps[next].kind == StepKind::kDuration &&
         frame.steps[next].us < 0) {
    ++next;
  }
  return next;
}

bool parseCoding(const char* text, double unit_us, Coding* coding) {
  Reader r{text};
  return readCoding(&r, unit_us, nullptr, false, coding) && *r.p == '\0';
}

bool parseFrame(const char* text, const Coding& coding, double unit_us, bool msb,
                FrameTemplate* frame) {
  // Made anew in place: a template is some 5 KB, not to be built aside and copied over.
  frame->~FrameTemplate();
  new (frame) FrameTemplate();
  frame->coding[0] = coding;
  frame->steps.reserve(kStepsReserved);
  Reader r{text};
  if (!readItems(&r, unit_us, msb, 0, '\0', frame) || frame->steps.empty()) return false;
  if (*r.p == '{' && !readDefinitions(&r.p, &frame->definitions)) return false;
  if (*r.p == '[' && !readRanges(&r, frame)) return false;
  if (*r.p != '\0' || !resolveWidths(frame) || !symbolsAreWhole(*frame)) return false;
  frame->longest_symbol_space_us = longestDataSpace(frame->coding);
  firstMarkBounds(frame);
  Step& last = frame->steps.back();
  if (last.kind == StepKind::kDuration && last.us < 0) {
    last.kind = StepKind::kLeadOut;
    last.us = -last.us;
  }
  frame->linear_charge = linearCharge(*frame);
  frame->common_fields =
      std::any_of(frame->steps.begin(), frame->steps.end(), [&](const Step& step) {
        return step.kind == StepKind::kField && frame->coding[step.coding].common_pulse_distance;
      });
  frame->plain = std::none_of(frame->steps.begin(), frame->steps.end(),
                              [](const Step& step) { return step.kind == StepKind::kField; });
  frame->first_mark_lowest_us = shortestFit(frame->first_mark_min_us, true);
  frame->first_mark_highest_us = longestFit(frame->first_mark_max_us, true);
  return last.kind == StepKind::kLeadOut;
}

double shortestLeadOut(const FrameTemplate& frame) {
  double elapsed = 0;
  for (const Step& s : frame.steps) {
    if (s.kind == StepKind::kLeadOut) return s.pad ? (s.us > elapsed ? s.us - elapsed : 0) : s.us;
    if (s.kind == StepKind::kDuration) elapsed += s.us < 0 ? -s.us : s.us;
    if (s.kind == StepKind::kField) {
      const Coding& c = frame.coding[s.coding];
      elapsed += longestSymbolUs(c) * s.width / c.bits_per_symbol;
    }
  }
  return 0;
}

}  // namespace burstlex
