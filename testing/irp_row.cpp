// Parses a small IRP row and renders its frames with a learner's distortions and damage.
#include "testing/irp_row.h"

#include <cmath>
#include <cstdlib>

#include "testing/seeded_random.h"

namespace irp_row {

namespace {

using Durations = std::vector<double>;  // signed µs: marks positive, spaces negative

using Random = SeededRandom;

// Turns a row of IRP text into a learned code for tests. parse fills a Row, renderFrame turns its
// items and the data bits into signed durations, one list per frame, and the damage steps then
// edit those lists. The sign tells mark from space until magnitudes strips it for the encoder. A
// frame keeps the pattern mark, space, mark, space, so each damage step adds or removes durations
// in pairs. One seeded generator feeds the steps in a fixed order, so reordering them changes what
// a seed produces.
struct Row {
  double carrier_hz = 0;
  double unit = 1;
  std::vector<Durations> symbols;   // in units
  std::vector<std::string> frame;   // items of the first frame
  std::vector<std::string> repeat;  // items of the repeat frame; empty: the frame repeats
};

// Splits at `at` outside parentheses, so a repeat group such as (1,-36m)* stays one item. Empty
// text gives one empty string, not an empty list.
std::vector<std::string> split(const std::string& text, char at) {
  std::vector<std::string> out(1);
  int depth = 0;
  for (char c : text) {
    if (c == '(') ++depth;
    if (c == ')') --depth;
    if (c == at && depth == 0) {
      out.emplace_back();
    } else {
      out.back() += c;
    }
  }
  return out;
}

// A duration item in µs: units, or µs and ms with a suffix.
double itemUs(const std::string& item, double unit) {
  const double value = std::strtod(item.c_str(), nullptr);
  if (item.back() == 'm') return value * 1000;
  if (item.back() == 'u') return value;
  return value * unit;
}

bool parse(const std::string& irp, Row* row) {
  // These are first occurrences, and the opening parenthesis must directly follow the closing
  // angle bracket.
  const size_t general_end = irp.find('}');
  const size_t spec_start = irp.find('<');
  const size_t spec_end = irp.find('>');
  const size_t body = irp.find('(');
  if (irp.empty() || irp[0] != '{' || general_end == std::string::npos ||
      spec_start == std::string::npos || spec_end == std::string::npos || body != spec_end + 1) {
    return false;
  }
  const std::vector<std::string> general = split(irp.substr(1, general_end - 1), ',');
  if (general.size() < 2) return false;
  // strtod stops at the first character that is not part of a number, so "38k" reads as 38 and
  // becomes 38000 Hz.
  row->carrier_hz = std::strtod(general[0].c_str(), nullptr) * 1000;
  row->unit = std::strtod(general[1].c_str(), nullptr);
  for (const std::string& symbol :
       split(irp.substr(spec_start + 1, spec_end - spec_start - 1), '|')) {
    Durations d;
    for (const std::string& n : split(symbol, ',')) d.push_back(std::strtod(n.c_str(), nullptr));
    row->symbols.push_back(d);
  }
  std::string inner = irp.substr(body + 1);
  while (!inner.empty() && (inner.back() == '+' || inner.back() == ')')) inner.pop_back();
  row->frame = split(inner, ',');
  // A last item that opens with a parenthesis is the repeat group. It moves out of the first
  // frame, so "D:27,-36m,(1,-36m)*" leaves two frame items and two repeat items.
  if (!row->frame.empty() && row->frame.back().size() > 1 && row->frame.back()[0] == '(') {
    std::string repeat = row->frame.back().substr(1);
    while (!repeat.empty() && (repeat.back() == '*' || repeat.back() == ')')) repeat.pop_back();
    row->repeat = split(repeat, ',');
    row->frame.pop_back();
  }
  const size_t n = row->symbols.size();
  // Two, four or sixteen symbols carry one, two or four bits each; renderFrame derives its width
  // from these sizes.
  return n == 2 || n == 4 || n == 16;
}

// Joins neighbours of one sign, so a data bit's closing space and a following gap become one
// duration: -3420 then -36000 gives -39420. A zero adds nothing.
void emit(Durations* out, double us) {
  if (us == 0) return;
  if (!out->empty() && (out->back() > 0) == (us > 0)) {
    out->back() += us;
  } else {
    out->push_back(us);
  }
}

// One frame; `data_marks` collects the indices of the marks that carry data.
Durations renderFrame(const Row& row, const std::vector<std::string>& items,
                      const std::vector<uint8_t>& bits, std::vector<size_t>* data_marks) {
  Durations out;
  const int width = row.symbols.size() == 16 ? 4 : row.symbols.size() == 4 ? 2 : 1;
  for (const std::string& item : items) {
    if (item.compare(0, 2, "D:") != 0) {
      emit(&out, itemUs(item, row.unit));
      continue;
    }
    const size_t count = std::strtoul(item.c_str() + 2, nullptr, 10);
    for (size_t i = 0; i + static_cast<size_t>(width) <= count && i < bits.size(); i += width) {
      size_t symbol = 0;
      // The first bit sent is the most significant of the symbol index: bits 1, 0 select symbol 2.
      for (int b = 0; b < width; ++b) symbol = symbol * 2 + (bits[i + static_cast<size_t>(b)] & 1u);
      for (double u : row.symbols[symbol]) {
        emit(&out, u * row.unit);
        // Taken after emit, so the index is right whether the mark was appended or merged into the
        // one before.
        if (u > 0 && data_marks != nullptr) data_marks->push_back(out.size() - 1);
      }
    }
  }
  if (!out.empty() && out.front() < 0) {  // a leading space is unseen
    out.erase(out.begin());
    if (data_marks != nullptr) {
      // Erasing the front element shifts the remaining indices down by one.
      for (size_t& m : *data_marks) --m;
    }
  }
  // A frame that ends on a mark gets a 100 ms gap, which completes its last pair.
  if (!out.empty() && out.back() > 0) out.push_back(-100000);
  return out;
}

// Replaces one mark by mark, space, mark of the same total length. A 600 µs mark keeps 210 to 360
// µs first, then a gap of 40 to 100 µs, then the rest.
void breakMark(Durations* d, size_t at, Random* rng) {
  const double mark = (*d)[at];
  const double gap = rng->uniform(40, 100);
  const double first = mark * rng->uniform(0.35, 0.6);
  (*d)[at] = first;
  d->insert(d->begin() + static_cast<long>(at) + 1, {-gap, mark - first - gap});
}

void distort(Durations* d, const Capture& c, Random* rng) {
  for (double& us : *d) {
    const double jittered = std::fabs(us) * (1 + rng->uniform(-c.jitter, c.jitter));
    // Skew lengthens marks and shortens spaces: with 50 µs, 600 becomes 650 and 3420 becomes 3370.
    // The 20 µs floor keeps a space from reaching zero or changing sign.
    us = us > 0 ? jittered + c.skew_us : -std::max(jittered - c.skew_us, 20.0);
  }
}

std::vector<double> magnitudes(const Durations& d, size_t from, size_t to) {
  std::vector<double> out;
  for (size_t i = from; i < to; ++i) out.push_back(std::fabs(d[i]));
  return out;
}

}  // namespace

bool renderIrpRow(const std::string& irp, const std::vector<uint8_t>& bits, const Capture& capture,
                  signal_encoder::LearnedCode* code) {
  Row row;
  if (!parse(irp, &row)) return false;
  Random rng{capture.seed};
  std::vector<Durations> frames;
  std::vector<std::vector<size_t>> data_marks;
  for (int i = 0; i < capture.frames; ++i) {
    data_marks.emplace_back();
    const bool first = i == 0 || row.repeat.empty();
    frames.push_back(renderFrame(row, first ? row.frame : row.repeat, bits, &data_marks.back()));
  }
  for (int k = 0; k < capture.broken_marks; ++k) {
    const size_t f = rng.below(frames.size());
    if (data_marks[f].empty()) continue;
    const size_t pick = rng.below(data_marks[f].size());
    const size_t at = data_marks[f][pick];
    breakMark(&frames[f], at, &rng);
    // Two durations were inserted after `at`, so later marks move up by two; `at` itself now names
    // the first fragment.
    for (size_t& m : data_marks[f]) m += m > at ? 2 : 0;
  }
  if (capture.cut_start && frames.front().size() > 8) {
    // An even count keeps the first remaining duration a mark. For 54 durations it drops 2 to 18.
    const size_t drop = 2 * (1 + rng.below(frames.front().size() / 6));
    frames.front().erase(frames.front().begin(), frames.front().begin() + static_cast<long>(drop));
  }
  if (capture.cut_end && frames.back().size() > 8) {
    // Also even, so the capture still ends on a space: 54 durations keep 26 to 50.
    const size_t keep = 2 * (frames.back().size() / 4 + rng.below(frames.back().size() / 4));
    frames.back().resize(keep);
  }
  for (Durations& f : frames) distort(&f, capture, &rng);
  // Set after distort, so that jitter and skew leave the 100 µs as it is.
  if (capture.lead_out_lost) frames.back().back() = -100;
  Durations all;
  size_t first_end = 0;
  for (const Durations& f : frames) {
    all.insert(all.end(), f.begin(), f.end());
    if (first_end == 0) first_end = all.size();
  }
  size_t once = all.size();
  if (capture.layout == Layout::kRepeat) once = 0;
  // With a single frame there is nothing to repeat, so it stays in the once part.
  if (capture.layout == Layout::kFirstOnce && frames.size() > 1) once = first_end;
  *code = signal_encoder::learnedCodeFromDurations(
      magnitudes(all, 0, once), magnitudes(all, once, all.size()), row.carrier_hz);
  return true;
}

}  // namespace irp_row
