// The fifth stage of a generic reading: the frames read grouped into readings. Whole frames of
// equal bits are copies of one reading, a cut frame joins the copy it begins or ends, and the
// readings come in the order of their first copies.
#include "burstlex/analyzer_vote.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <utility>
#include <vector>

#include "burstlex/analyzer_stats.h"

namespace burstlex {

namespace {

constexpr size_t kMaxReadings = 64;  // as many as the decoder reports of one code

// The bits of one frame read.
struct Bits {
  const uint8_t* first;
  size_t size;
};

Bits bitsRead(const FramesRead& read, size_t i) {
  const FrameRead& f = read.frames[i];
  return Bits{bitsOf(read, f), f.bit_count};
}

bool operator==(Bits a, Bits b) {
  return a.size == b.size && std::equal(a.first, a.first + a.size, b.first);
}

bool isPrefix(Bits part, Bits whole) {
  return part.size <= whole.size && std::equal(part.first, part.first + part.size, whole.first);
}

bool isSuffix(Bits part, Bits whole) {
  return part.size <= whole.size &&
         std::equal(part.first, part.first + part.size, whole.first + (whole.size - part.size));
}

bool joinGroup(const FramesRead& read, size_t i, std::vector<Group>* groups) {
  const Bits bits = bitsRead(read, i);
  for (Group& g : *groups) {
    const Bits w = bitsRead(read, g.whole);
    if (bits == w) {
      g.members.push_back(i);
    } else if (isPrefix(bits, w) || isSuffix(bits, w)) {
      g.members.push_back(i);
      g.cut = true;
    } else if (isPrefix(w, bits) || isSuffix(w, bits)) {
      g.members.push_back(i);  // the frame read first was cut: this one is whole
      g.whole = i;
      g.cut = true;
    } else {
      continue;
    }
    return true;
  }
  return false;
}

}  // namespace

void clearVotes(Votes* votes) {
  for (Group& g : votes->groups) votes->spare.push_back(std::move(g));
  votes->groups.clear();
}

void voteCopies(const FramesRead& read, Votes* votes) {
  const std::vector<FrameRead>& frames = read.frames;
  const size_t count = frames.size();
  clearVotes(votes);
  std::vector<Group>& groups = votes->groups;
  bool parts_joined = false;  // whether the members may stand out of order
  for (int pass = 0; pass < 2; ++pass) {
    for (size_t i = 0; i < count; ++i) {
      const FrameRead& f = frames[i];
      const bool whole = f.holdsCode() && !f.cut && !f.tail_cut;
      // What a cut left of a frame at the code's start or end joins a reading, however short.
      const bool at_end = i == 0 || i + 1 == count;
      const bool part = !whole && f.ok && (f.holdsCode() || (at_end && f.symbols >= 2));
      if (pass == 0 ? !whole : !part) continue;
      if (joinGroup(read, i, &groups)) {
        parts_joined = parts_joined || pass == 1;
      } else if (pass == 0 && groups.size() < kMaxReadings) {
        if (votes->spare.empty()) {
          groups.emplace_back();
        } else {
          groups.push_back(std::move(votes->spare.back()));
          votes->spare.pop_back();
        }
        Group& g = groups.back();
        g.whole = i;
        g.cut = false;
        g.timing.clear();
        g.members.clear();
        // Room for every frame after it, so that its members are not moved as they join.
        g.members.reserve(count - i);
        g.members.push_back(i);
      }
    }
  }
  // The whole frames join in their order, and each reading is begun by its first: only cut
  // frames, which join after them, put the members or the readings out of order.
  if (!parts_joined) return;
  for (Group& g : groups) std::sort(g.members.begin(), g.members.end());
  std::sort(groups.begin(), groups.end(),
            [](const Group& a, const Group& b) { return a.members[0] < b.members[0]; });
}

void poolTimings(const FramesRead& read, std::vector<Group>* groups) {
  const std::vector<FrameRead>& frames = read.frames;
  if (groups->size() < 2) return;  // one reading's timing is its own
  const auto layout = [&](size_t i) {
    const FrameRead& f = frames[i];
    return (f.lead_in ? 1 : 0) | (f.space_first ? 2 : 0) | (f.long_closing ? 4 : 0) |
           (f.trailer ? 8 : 0);
  };
  for (Group& g : *groups) {
    g.timing.clear();
    g.timing.reserve(frames.size());
    for (const Group& other : *groups) {
      if (layout(other.whole) != layout(g.whole)) continue;
      g.timing.insert(g.timing.end(), other.members.begin(), other.members.end());
    }
    std::sort(g.timing.begin(), g.timing.end());
  }
}

void poolTimes(const std::vector<double>& pool, std::vector<double>* own) {
  if (own->empty() || pool.size() <= own->size()) return;
  const double mean = copiesMean(*own);
  const auto near = [&](double us) {
    return us >= mean * (1 - kPoolReach) && us <= mean * (1 + kPoolReach);
  };
  const size_t kept = static_cast<size_t>(std::count_if(pool.begin(), pool.end(), near));
  if (kept <= own->size()) return;
  own->clear();
  std::copy_if(pool.begin(), pool.end(), std::back_inserter(*own), near);
}

}  // namespace burstlex
