// The analyzer's one entry, the generic reading of a code that no protocol of the table reads,
// as a pipeline of its stages: the stored durations read as pairs (analyzer_pairs.cpp), split
// into frames at their gaps (analyzer_frames.cpp), noise told early (analyzer_noise.cpp), the
// coding told from the data's lengths (analyzer_coding.cpp, analyzer_grid.cpp), every frame read
// to bits (analyzer_bits.cpp), the copies voted into readings (analyzer_vote.cpp) and each
// reading measured and written (analyzer_describe.cpp, analyzer_irp.cpp).
#include "burstlex/analyzer.h"

#include <vector>

#include "burstlex/analyzer_bits.h"
#include "burstlex/analyzer_coding.h"
#include "burstlex/analyzer_describe.h"
#include "burstlex/analyzer_frames.h"
#include "burstlex/analyzer_noise.h"
#include "burstlex/analyzer_pairs.h"
#include "burstlex/analyzer_vote.h"

namespace burstlex {

namespace {

// The buffers of the passes over the pairs, kept from code to code on each thread so that most
// codes take none of their own; one that a very long code grew (more than kMostKept pairs,
// spans or frames) is given back after it.
struct PassBuffers {
  std::vector<Pair> pairs;
  std::vector<Span> spans;
  FramesRead frames;
  DataShape shape;
  Votes votes;
};
constexpr size_t kMostKept = 4096;

// (Out of line: inlined, the thread's address of them was looked up anew inside the passes.)
[[gnu::noinline]] PassBuffers& passBuffers() {
  thread_local PassBuffers buffers;
  return buffers;
}

// Gives back what a very long code took, once its reading is over.
struct GiveBackLong {
  PassBuffers* buffers;
  ~GiveBackLong() {
    if (buffers->pairs.capacity() > kMostKept) std::vector<Pair>().swap(buffers->pairs);
    if (buffers->spans.capacity() > kMostKept) std::vector<Span>().swap(buffers->spans);
    if (buffers->frames.frames.capacity() > kMostKept) {
      buffers->frames = FramesRead{};
      buffers->votes = Votes{};  // its lists had room for as many frames
    }
    if (buffers->frames.bits.capacity() > kMostKept) buffers->frames.bits = std::vector<uint8_t>();
  }
};

}  // namespace

void readingValues(const Reading& reading, DecodeValues* values) {
  *values = DecodeValues{};
  copyText(values->protocol, reading.protocol);
  copyText(values->misc, reading.misc);
  copyText(values->error, reading.error);
}

int analyzeCode(const BurstStream& stream, Reading* readings, int max, AnalyzerSteps steps,
                ShapeMemory* memory) {
  const bool shortcuts = steps == AnalyzerSteps::kShortcuts;
  const StoredSpread spread = storedSpread(stream);
  const double limit = shortcuts ? breakLimit(stream, spread) : selectedBreakLimit(stream);
  const Stored stored = shortcuts ? storedShape(stream, limit, spread) : Stored::kNotYetKnown;
  if (stored == Stored::kNoise) return 0;
  PassBuffers& buffers = passBuffers();
  const GiveBackLong give_back{&buffers};
  PairNotes notes;
  readPairs(stream, limit, spread, &buffers.pairs, &notes);
  const std::vector<Pair>& pairs = buffers.pairs;
  // (Every step: the limit from every space and the frames from every pair, as the notes would
  // give them.)
  if (!shortcuts) notes.cuts.all = false;
  double gap = shortcuts ? gapLimit(pairs, notes) : gapLimit(pairs);
  splitFrames(pairs, gap, notes.cuts, &buffers.spans);
  const std::vector<Span>& spans = buffers.spans;
  // (Where the frames are the parts, storedShape has looked at most of these marks.)
  if (shortcuts && stored != Stored::kFramesAreParts &&
      marksRepeatTooOften(pairs, spans, notes.as_stored ? stream.durations : nullptr)) {
    return 0;
  }
  // The coding is told first without the frames' long closing marks and trailers, then, where
  // that reads nothing (a last data length that only looks apart), with them.
  DataShape& shape = buffers.shape;
  clearShape(&shape);
  // Each code's bits start from a cleared buffer, as from a new one.
  FramesRead& frames = buffers.frames;
  frames.frames.clear();
  frames.bits.clear();
  bool read = codingOf(pairs, spans, true, &shape) && readFrames(pairs, spans, shape, gap, &frames);
  if (!read) {
    clearShape(&shape);
    read = codingOf(pairs, spans, false, &shape) && readFrames(pairs, spans, shape, gap, &frames);
  }
  // Runs of one bit's length: a coding of its own only where no other reads the code.
  if (!read) {
    clearShape(&shape);
    read = runsOf(pairs, spans, &shape) && readFrames(pairs, spans, shape, gap, &frames);
  }
  Votes& votes = buffers.votes;
  clearVotes(&votes);
  std::vector<Group>& groups = votes.groups;
  if (read) voteCopies(frames, &votes);
  // Frames sent back to back, with no gap between them, where the frames at the gaps give no
  // reading: cut where each is sent anew.
  std::vector<Span> back_to_back;
  if (groups.empty()) back_to_back = backToBackFrames(pairs, gap, &gap);
  for (int ends_apart = 1; groups.empty() && ends_apart >= 0 && !back_to_back.empty();
       --ends_apart) {
    clearShape(&shape);
    if (codingOf(pairs, back_to_back, ends_apart == 1, &shape) &&
        readFrames(pairs, back_to_back, shape, gap, &frames)) {
      voteCopies(frames, &votes);
    }
  }
  poolTimings(frames, &groups);
  const std::vector<Span>& read_spans = back_to_back.empty() ? spans : back_to_back;
  int found = 0;
  for (const Group& g : groups) {
    if (found == max) break;
    describeGroup(pairs, read_spans, frames, g, shape, gap, stream.frequency_hz, memory,
                  &readings[found++]);
  }
  return found;
}

}  // namespace burstlex
