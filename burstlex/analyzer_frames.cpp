// The second stage of a generic reading: the pairs split into frames at the gaps between them,
// a gap being much longer than the code's usual space, and a lone lead-in pair kept with the
// frame of data it opens.
#include "burstlex/analyzer_frames.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "burstlex/analyzer_clusters.h"

namespace burstlex {

namespace {

constexpr double kMaxLeadInSpaceUs = 12000;  // the longest lead-in space

// A lone mark and a space up to kMaxLeadInSpaceUs before a frame of data is that frame's
// lead-in, however long its space: split off, it would read as a repeat frame in one capture and
// as the lead-in in another whose space came out shorter than a gap.
bool leadInApart(const std::vector<Pair>& pairs, const Span& lone, const Span& next) {
  const Pair& p = pairs[static_cast<size_t>(lone.first)];
  return lone.size() == 1 && !p.part_end && p.space < kMaxLeadInSpaceUs &&
         next.size() >= kMinSymbols;
}

// gapLimit, the spaces before a lead-in looked for among `cuts` where it holds them all; where
// `counted`, the counts of the pairs' notes have shown that the median is needed.
double gapLimitAt(const std::vector<Pair>& pairs, const FrameCuts& cuts, bool counted) {
  // (The spaces copied as they are counted: where the median is needed, as in noise, a second
  // pass to copy them costs more than the copies spared elsewhere. Most codes' spaces fit a
  // buffer on the stack; more are copied to one taken, not cleared, for them.)
  constexpr size_t kOnStack = 256;
  double on_stack[kOnStack];
  std::unique_ptr<double[]> taken;
  if (pairs.size() > kOnStack) taken.reset(new double[pairs.size()]);
  double* const spaces = taken ? taken.get() : on_stack;
  double* space_at = spaces;
  size_t below_gap = 0;  // spaces whose kGapPerMedian times lies at or below kMinGapUs
  if (counted) {
    for (const Pair& p : pairs) {
      if (!p.part_end) *space_at++ = p.space;
    }
  } else {
    for (const Pair& p : pairs) {
      if (p.part_end) continue;
      *space_at++ = p.space;
      below_gap += kGapPerMedian * p.space <= kMinGapUs ? 1 : 0;
    }
  }
  const size_t count = static_cast<size_t>(space_at - spaces);
  // Where more than half of them are such spaces, so is the median (they are the shortest), and
  // the limit is kMinGapUs without it; no space lies at or above kMinGapUs and below the limit
  // then, and no frame sent again after a short gap is looked for.
  if (count == 0 || below_gap > count / 2) return kMinGapUs;
  // The median: the space at rank count / 2.
  std::nth_element(spaces, spaces + count / 2, space_at);
  double limit = std::max(kMinGapUs, kGapPerMedian * spaces[count / 2]);
  // A frame sent again after a short gap: the space before a lead-in mark that opens a frame of
  // data ends a frame even where most data spaces are long enough to put the gap limit above it.
  // (The median mark is needed only where a space lies between kMinGapUs and the limit; the
  // marks are selected in the spaces' buffer, whose median is taken.)
  double lead_in = -1;
  const auto opens_data = [&](size_t first) {
    if (first + kMinSymbols >= pairs.size()) return false;
    if (lead_in < 0) {
      double* const marks = spaces;
      for (size_t k = 0; k < pairs.size(); ++k) marks[k] = pairs[k].mark;
      std::nth_element(marks, marks + pairs.size() / 2, marks + pairs.size());
      lead_in = kLeadInPerMedianMark * marks[pairs.size() / 2];
    }
    if (pairs[first].mark < lead_in) return false;
    for (size_t k = first + 1; k <= first + kMinSymbols; ++k) {
      if (pairs[k].mark >= lead_in || pairs[k - 1].space >= kMinGapUs) return false;
    }
    return true;
  };
  const Pair* const at = pairs.data();
  const size_t n = pairs.size();
  const auto try_lead_in = [&](size_t k) {
    const double space = at[k].space;
    if (k + 1 < n && space >= kMinGapUs && space < limit && opens_data(k + 1)) limit = space;
  };
  if (cuts.all) {
    for (int c = 0; c < cuts.count; ++c) try_lead_in(static_cast<size_t>(cuts.at[c]));
  } else {
    for (size_t k = 0; k + 1 < n; ++k) try_lead_in(k);
  }
  return limit;
}

}  // namespace

double gapLimit(const std::vector<Pair>& pairs) {
  FrameCuts every;
  every.all = false;
  return gapLimitAt(pairs, every, false);
}

double gapLimit(const std::vector<Pair>& pairs, const PairNotes& notes) {
  // (The test of gapLimitAt's below, on the counts of its spaces.)
  const bool below = notes.inner_spaces == 0 || notes.short_spaces > notes.inner_spaces / 2;
  if (below) return kMinGapUs;
  return gapLimitAt(pairs, notes.cuts, true);
}

void splitFrames(const std::vector<Pair>& pairs, double gap, const FrameCuts& cuts,
                 std::vector<Span>* frames) {
  frames->clear();
  int first = 0;
  const Pair* const at = pairs.data();
  const auto cut = [&](int i) {
    if (at[i].part_end || at[i].space >= gap) {
      frames->push_back(Span{first, i});
      first = i + 1;
    }
  };
  if (cuts.all) {
    for (int k = 0; k < cuts.count; ++k) cut(cuts.at[k]);
  } else {
    const int n = static_cast<int>(pairs.size());
    for (int i = 0; i < n; ++i) cut(i);
  }
  // Joined in place: a frame is written no later than it is read.
  Span* const f = frames->data();
  const size_t count = frames->size();
  size_t joined = 0;
  for (size_t k = 0; k < count; ++k) {
    if (k + 1 < count && leadInApart(pairs, f[k], f[k + 1])) {
      f[joined++] = Span{f[k].first, f[k + 1].last};
      ++k;
    } else {
      f[joined++] = f[k];
    }
  }
  frames->resize(joined);
}

std::vector<Span> backToBackFrames(const std::vector<Pair>& pairs, double gap, double* gap_out) {
  // A frame sent anew begins as the code does: its first mark and space within a cluster's reach.
  const Pair& start = pairs.front();
  const auto like = [](double a, double b) { return a <= b * 1.35 + 60 && b <= a * 1.35 + 60; };
  // The spaces inside the frames, but those of pairs like the first (a lead-in's).
  std::vector<double> spaces;
  spaces.reserve(pairs.size());
  for (const Pair& p : pairs) {
    if (p.part_end || p.space >= gap) continue;
    if (!like(p.mark, start.mark) || !like(p.space, start.space)) spaces.push_back(p.space);
  }
  if (spaces.size() < static_cast<size_t>(kMinSymbols)) return {};
  const std::vector<Cluster> lengths = clusterDurations(std::move(spaces));
  if (lengths.size() < 2) return {};
  const Cluster& longest = lengths.back();
  if (longest.low <= kBackToBackPerSpace * lengths[lengths.size() - 2].high) return {};
  std::vector<Span> frames;
  double shortest = gap;
  int first = 0;
  for (int i = 0; i < static_cast<int>(pairs.size()); ++i) {
    const Pair& p = pairs[static_cast<size_t>(i)];
    const bool anew = i + 1 < static_cast<int>(pairs.size()) && p.space >= longest.low &&
                      p.space < gap && like(pairs[static_cast<size_t>(i) + 1].mark, start.mark) &&
                      like(pairs[static_cast<size_t>(i) + 1].space, start.space);
    if (p.part_end || p.space >= gap || anew) {
      frames.push_back(Span{first, i});
      first = i + 1;
      if (anew) shortest = std::min(shortest, p.space);
    }
  }
  if (shortest >= gap || frames.size() < 2) return {};
  for (size_t k = 0; k + 1 < frames.size(); ++k) {
    if (frames[k].size() != frames[0].size()) return {};
  }
  // At least two whole frames, the last one perhaps cut short.
  if (frames[0].size() < kMinSymbols || frames[1].size() != frames[0].size() ||
      frames.back().size() > frames[0].size()) {
    return {};
  }
  *gap_out = shortest;
  return frames;
}

}  // namespace burstlex
