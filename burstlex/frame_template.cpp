// A small reader of IRP frame bodies: durations with u/m suffixes, fields X:n, X:n:m, ~X:n,
// X:-n (msb first), constants c:n, the ^T lead-out and one local coding <...>(...).
#include "burstlex/frame_template.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace burstlex {

namespace {

struct Reader {
  const char* p;
};

void skipBlanks(Reader* r) {
  while (*r->p == ' ') ++r->p;
}

bool readNumber(Reader* r, double* value) {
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

bool readSymbol(Reader* r, double unit_us, Coding* c, int index) {
  int n = 0;
  for (;;) {
    skipBlanks(r);
    double us = 0;
    if (n == 4 || !readDuration(r, unit_us, &us)) return false;
    c->us[index][n++] = us;
    if (*r->p != ',') break;
    ++r->p;
  }
  c->length[index] = n;
  return true;
}

bool readCoding(Reader* r, double unit_us, Coding* c) {
  *c = Coding{};
  const bool bracket = *r->p == '<';
  if (bracket) ++r->p;
  int count = 0;
  for (;;) {
    if (count == 4 || !readSymbol(r, unit_us, c, count)) return false;
    ++count;
    if (*r->p != '|') break;
    ++r->p;
  }
  if (bracket && *r->p++ != '>') return false;
  if (count != 2 && count != 4) return false;
  c->symbol_count = count;
  c->bits_per_symbol = count == 2 ? 1 : 2;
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
  long width = std::strtol(r->p, &end, 10);
  if (end == r->p) return false;
  r->p = end;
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
  const int bits = f->coding[coding].bits_per_symbol;
  if (s.width <= 0 || s.width + s.shift > 32 || bits == 0 || s.width % bits != 0) return false;
  if (s.letter != 0) f->letters |= 1u << (s.letter - 'A');
  f->steps.push_back(s);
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
    if (coding != 0 || !readCoding(r, unit_us, &f->coding[1]) || *r->p++ != '(') return false;
    return readItems(r, unit_us, msb, 1, ')', f);
  }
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

}  // namespace

bool parseCoding(const char* text, double unit_us, Coding* coding) {
  Reader r{text};
  return readCoding(&r, unit_us, coding) && *r.p == '\0';
}

bool parseFrame(const char* text, const Coding& coding, double unit_us, bool msb,
                FrameTemplate* frame) {
  *frame = FrameTemplate{};
  frame->coding[0] = coding;
  Reader r{text};
  if (!readItems(&r, unit_us, msb, 0, '\0', frame) || frame->steps.empty()) return false;
  frame->longest_symbol_space_us = longestDataSpace(frame->coding);
  firstMarkBounds(frame);
  Step& last = frame->steps.back();
  if (last.kind == StepKind::kDuration && last.us < 0) {
    last.kind = StepKind::kLeadOut;
    last.us = -last.us;
  }
  return last.kind == StepKind::kLeadOut;
}

double shortestLeadOut(const FrameTemplate& frame) {
  double elapsed = 0;
  for (const Step& s : frame.steps) {
    if (s.kind == StepKind::kLeadOut) return s.pad ? (s.us > elapsed ? s.us - elapsed : 0) : s.us;
    if (s.kind == StepKind::kDuration) elapsed += s.us < 0 ? -s.us : s.us;
    if (s.kind == StepKind::kField) {
      const Coding& c = frame.coding[s.coding];
      elapsed += longestSymbolUs(c) * (s.width / c.bits_per_symbol);
    }
  }
  return 0;
}

}  // namespace burstlex
