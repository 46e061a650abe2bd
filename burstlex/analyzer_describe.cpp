// The last stage of a generic reading: a reading's durations measured over its copies (the
// symbols, lead-in, closing mark, trailer, lead-out and a ditto after them) and written as its
// texts, the IRP form by analyzer_irp.cpp, with the repairs the reading needed.
#include "burstlex/analyzer_describe.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "burstlex/analyzer_clusters.h"
#include "burstlex/analyzer_irp.h"
#include "burstlex/analyzer_stats.h"
#include "burstlex/decode_text.h"

namespace burstlex {

namespace {

// The bit coding's symbols as measured, and the unit they are written in.
void measureSymbols(const FramesRead& read, const Group& g, const DataShape& shape,
                    MeasuredShape* m) {
  const double mark = shape.marks[0].mean;
  switch (shape.coding) {
    case BitCoding::kPulseDistance:
      m->unit = mark;
      for (const Cluster& c : shape.spaces) m->symbols.insert(m->symbols.end(), {mark, c.mean});
      break;
    case BitCoding::kPosition4:
    case BitCoding::kPosition16:
      m->unit = mark;
      for (int n = 0; n < (shape.coding == BitCoding::kPosition4 ? 4 : 16); ++n) {
        m->symbols.insert(m->symbols.end(), {mark, shape.grid_base + n * shape.grid_step});
      }
      break;
    case BitCoding::kBiphase:
      m->unit = (shape.marks[0].mean + shape.spaces[0].mean) / 2;
      break;
    case BitCoding::kRuns:
      m->unit = shape.run_unit;
      break;
    case BitCoding::kPulseWidth: {
      // The spaces after short and after long marks: their sums and counts, over the sums each
      // frame read (a bit a pair, the bit the mark's length; the last pair's space is no data
      // space), which are exact, as the sums of whole microseconds.
      double after[2] = {0, 0};
      size_t counts[2] = {0, 0};
      for (size_t i : g.members) {
        const FrameRead& f = read.frames[i];
        const WidthSpaces& spaces = f.width_spaces;
        const size_t data_spaces = f.bit_count > 0 ? f.bit_count - 1 : 0;
        after[0] += spaces.after_short;
        after[1] += spaces.after_long;
        counts[0] += data_spaces - static_cast<size_t>(spaces.long_count);
        counts[1] += static_cast<size_t>(spaces.long_count);
      }
      // One space length is written once, the mean of all, so that the text holds one
      // measured number less; two are the means of the spaces after each mark.
      const double common = shape.spaces[0].mean;
      const bool one = shape.spaces.size() == 1;
      m->unit = mark;
      const auto mean = [&](int kind) {
        return one || counts[kind] == 0 ? common : after[kind] / static_cast<double>(counts[kind]);
      };
      m->symbols = {mark, mean(0), shape.marks[1].mean, mean(1)};
      break;
    }
  }
}

// The part of the last data space that runs into the lead-out.
double spaceInLeadOut(const MeasuredShape& m) {
  if (m.coding == BitCoding::kPulseWidth) return m.symbols[m.bits.back() == 0 ? 1 : 3];
  if (m.coding == BitCoding::kBiphase && m.bits.back() == 0) return m.unit;
  return 0;
}

// A frame after the copies that holds no data: a ditto, as the first one after the copies shows
// it, each duration the mean over every ditto of its size, a lead-out the capture cut at a
// part's end left out where another ditto shows one.
void measureRepeatFrame(const std::vector<Pair>& pairs, const std::vector<Span>& spans,
                        const Group& g, const std::vector<FrameRead>& frames,
                        std::vector<int>* firsts_room, std::vector<double>* values_room,
                        MeasuredShape* m) {
  std::vector<int>& firsts = *firsts_room;  // the first pair of each ditto
  firsts.clear();
  int size = 0;
  for (size_t i = g.members.front() + 1; i < spans.size(); ++i) {
    if (frames[i].holdsCode()) continue;
    if (size == 0 && spans[i].size() > 2 && !frames[i].isDitto()) return;
    if (size == 0) size = spans[i].size();
    if (spans[i].size() == size) firsts.push_back(spans[i].first);
  }
  std::vector<double>& values = *values_room;  // each duration's, over the dittos
  for (int k = 0; k < 2 * size; ++k) {
    const bool lead_out = k + 1 == 2 * size;
    values.clear();
    for (int first : firsts) {
      const Pair& p = pairs[static_cast<size_t>(first + k / 2)];
      if (!(lead_out && p.part_end)) values.push_back(k % 2 == 0 ? p.mark : p.space);
    }
    if (values.empty()) values.push_back(pairs[static_cast<size_t>(firsts[0] + k / 2)].space);
    m->repeat_frame.push_back(copiesMean(values));
  }
}

// What each copy of a frame shows once, but its lead-out.
struct OnceTimes {
  std::vector<double> lead_marks, lead_spaces, closings, trailer_spaces, trailer_marks;
};

// What a reading is measured in, kept for the thread's run so that the room its values take is
// made once, not for each reading. Found once a reading (not inlined, where each use would find
// the thread's copy anew).
struct Measuring {
  MeasuredShape shape;
  OnceTimes times, pool;
  std::vector<double> gaps, values;
  std::vector<int> firsts;
};

[[gnu::noinline]] Measuring& threadMeasuring() {
  thread_local Measuring measuring;
  return measuring;
}

// A shape begun anew, its lists emptied but their room kept.
void beginShape(MeasuredShape* m) {
  std::vector<double> symbols = std::move(m->symbols), repeat_frame = std::move(m->repeat_frame);
  std::vector<uint8_t> bits = std::move(m->bits);
  *m = MeasuredShape{};
  m->symbols = std::move(symbols);
  m->symbols.clear();
  m->repeat_frame = std::move(repeat_frame);
  m->repeat_frame.clear();
  m->bits = std::move(bits);
  m->bits.clear();
}

void gatherOnceTimes(const std::vector<Pair>& pairs, const std::vector<FrameRead>& frames,
                     const std::vector<size_t>& which, OnceTimes* times) {
  times->lead_marks.clear();
  times->lead_spaces.clear();
  times->closings.clear();
  times->trailer_spaces.clear();
  times->trailer_marks.clear();
  for (size_t i : which) {
    const FrameRead& f = frames[i];
    const Pair& head = pairs[static_cast<size_t>(f.span.first)];
    const Pair& tail = pairs[static_cast<size_t>(f.span.last)];
    if (f.lead_in) {
      times->lead_marks.push_back(head.mark);
      if (!f.space_first) times->lead_spaces.push_back(head.space);  // else the first data space
    }
    if (f.long_closing) times->closings.push_back(tail.mark);
    if (f.trailer) {
      times->trailer_spaces.push_back(pairs[static_cast<size_t>(f.data_last)].space);
      times->trailer_marks.push_back(tail.mark);
    }
  }
}

// An item added to a text of kTextBytes, after "; " where it holds one already, cut to fit.
void append(char* text, const char* item) {
  size_t used = std::strlen(text);
  const auto add = [&](const char* part) {
    const size_t size = std::min(std::strlen(part), kTextBytes - 1 - used);
    std::memcpy(text + used, part, size);
    used += size;
    text[used] = '\0';
  };
  if (used > 0) add("; ");
  add(item);
}

}  // namespace

void describeGroup(const std::vector<Pair>& pairs, const std::vector<Span>& spans,
                   const FramesRead& read, const Group& g, const DataShape& shape, double gap,
                   int32_t hz, ShapeMemory* memory, Reading* out) {
  Measuring& work = threadMeasuring();
  MeasuredShape& m = work.shape;
  beginShape(&m);
  m.coding = shape.coding;
  m.frequency_hz = hz;
  const std::vector<FrameRead>& frames = read.frames;
  const FrameRead& whole = frames[g.whole];
  m.bits.assign(bitsOf(read, whole), bitsOf(read, whole) + whole.bit_count);
  measureSymbols(read, g, shape, &m);
  // The lead-in, closing mark and trailer over the frames laid out alike in the whole code
  // (Group::timing) where they fit the reading's own (poolTimes); the lead-out and the
  // repairs over the reading's own copies, since a frame's lead-out depends on its place (a gap
  // between two frames, the gap before the code is sent again).
  OnceTimes& times = work.times;
  gatherOnceTimes(pairs, frames, g.members, &times);
  if (g.timing.size() > g.members.size()) {
    OnceTimes& pool = work.pool;
    gatherOnceTimes(pairs, frames, g.timing, &pool);
    poolTimes(pool.lead_marks, &times.lead_marks);
    poolTimes(pool.lead_spaces, &times.lead_spaces);
    poolTimes(pool.closings, &times.closings);
    poolTimes(pool.trailer_spaces, &times.trailer_spaces);
    poolTimes(pool.trailer_marks, &times.trailer_marks);
  }
  const std::vector<double>& lead_marks = times.lead_marks;
  const std::vector<double>& lead_spaces = times.lead_spaces;
  const std::vector<double>& closings = times.closings;
  const std::vector<double>& trailer_spaces = times.trailer_spaces;
  const std::vector<double>& trailer_marks = times.trailer_marks;
  std::vector<double>& gaps = work.gaps;
  gaps.clear();
  bool lead_out_lost = false;
  int broken = 0;
  for (size_t i : g.members) {
    const FrameRead& f = frames[i];
    const Pair& tail = pairs[static_cast<size_t>(f.span.last)];
    if (endsInLeadOut(tail, shape, gap)) {
      if (!tail.part_end) gaps.push_back(tail.space);
    } else {
      lead_out_lost = true;
    }
    // The marks merged back within the frame: the stored pairs it spans beyond its own, since
    // each pair is numbered by the stored pair its mark begins at (readPairs).
    const Pair& head = pairs[static_cast<size_t>(f.span.first)];
    broken += tail.pair + tail.broken - head.pair - (f.span.last - f.span.first);
  }
  if (gaps.empty()) {
    const Pair& tail = pairs[static_cast<size_t>(frames[g.whole].span.last)];
    if (endsInLeadOut(tail, shape, gap)) gaps.push_back(tail.space);
  }
  m.lead_mark = copiesMean(lead_marks);
  m.lead_space = copiesMean(lead_spaces);
  // A bi-phase frame that begins with a 1 begins with a space half-bit, which the lead-in's
  // space takes in.
  if (shape.coding == BitCoding::kBiphase && m.lead_space > 0 && m.bits[0] == 1) {
    m.lead_space -= m.unit;
  }
  // Space first, the last mark is the last symbol's.
  m.space_first = frames[g.whole].space_first;
  if (shape.coding != BitCoding::kPulseWidth && shape.coding != BitCoding::kBiphase &&
      shape.coding != BitCoding::kRuns && !m.space_first) {
    m.closing_mark = closings.empty() ? shape.marks[0].mean : copiesMean(closings);
  }
  if (!trailer_marks.empty()) {
    // The last data symbol's own space is part of the trailer's space as measured.
    m.trailer_space = copiesMean(trailer_spaces) - spaceInLeadOut(m);
    m.trailer_mark = copiesMean(trailer_marks);
  }
  const double in_lead_out = trailer_marks.empty() ? spaceInLeadOut(m) : 0;
  m.lead_out = gaps.empty() ? 100000 : copiesMean(gaps) - in_lead_out;
  m.lead_out_lost = gaps.empty();
  measureRepeatFrame(pairs, spans, g, frames, &work.firsts, &work.values, &m);
  settleShape(memory, &m);
  writeReadingName(m, out->protocol, kTextBytes);
  writeReadingIrp(m, out->misc, kTextBytes);
  out->error[0] = '\0';
  if (broken > 0) append(out->error, broken == 1 ? "mark broken in two" : "marks broken in two");
  // A first copy that begins the code without the lead-in that the others show was cut too.
  const FrameRead& opening = frames[g.members.front()];
  const bool lead_in_cut = !lead_marks.empty() && !opening.lead_in && opening.span.first == 0;
  if (g.cut || lead_in_cut) append(out->error, "frame cut");
  if (lead_out_lost && gaps.empty()) append(out->error, "lead-out lost");
  const FrameRead& first = frames[g.members.front()];
  const FrameRead& last = frames[g.members.back()];
  out->start_pair = pairs[static_cast<size_t>(first.span.first)].pair;
  const size_t end = static_cast<size_t>(last.span.last);
  out->end_pair = pairs[end].pair + pairs[end].broken + 1;
}

}  // namespace burstlex
