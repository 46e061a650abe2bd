// The fifth stage of a generic reading: the frames read grouped into readings. Whole frames of
// equal bits are copies of one reading, a cut frame joins the copy it begins or ends, and the
// readings come in the order of their first copies.
#ifndef BURSTLEX_ANALYZER_VOTE_H_
#define BURSTLEX_ANALYZER_VOTE_H_

#include <cstddef>
#include <vector>

#include "burstlex/analyzer_bits.h"

namespace burstlex {

// The copies of one frame: the first whole one and the others, cut ones included.
struct Group {
  std::vector<size_t> members;  // indices into the frames read
  size_t whole = 0;             // the member whose bits are the reading
  bool cut = false;
  // The frames its lead-in, closing mark and trailer are measured over: its members and those
  // of the code's other readings whose frames are laid out alike (poolTimings).
  std::vector<size_t> timing;
};

// A code's readings, and the lists of groups no longer in use, which new groups take up so that
// lists kept from code to code need no new room.
struct Votes {
  std::vector<Group> groups;
  std::vector<Group> spare;
};

// No groups: those there were become spare.
void clearVotes(Votes* votes);

// Whole frames of equal bits are copies of one reading; a cut frame joins the reading whose
// bits it begins or ends, and is dropped where it fits none: it shows no frame whole. Frames
// of a reading beyond the first kMaxReadings start none, so the vote stays linear in the code.
// Into `votes->groups`, which it clears first.
void voteCopies(const FramesRead& read, Votes* votes);

// Within one code, the lead-in, closing mark and trailer of readings whose frames are laid out
// alike (a lead-in or none, read space first or not, a long closing mark, a trailer) are one
// remote's timing: each reading's are measured over all of them, as its unit and data durations
// are, so that the code's readings write them alike and a value sits on a grid boundary as
// rarely as can be. (A lead-out is not: it depends on the frame's place in the code.) Sets each
// group's `timing` (left empty where the code holds one reading).
void poolTimings(const FramesRead& read, std::vector<Group>* groups);

// The values a reading's once-a-frame duration is measured over: of the `pool` of the code's
// frames laid out alike, those within kPoolReach of what the reading's `own` copies measure (so
// that a frame of another timing, which only its layout made alike, stays out), where they are
// more than its own; else its own, as they are.
constexpr double kPoolReach = 0.16;  // the grid's reach for what each copy shows once
void poolTimes(const std::vector<double>& pool, std::vector<double>* own);

}  // namespace burstlex

#endif  // BURSTLEX_ANALYZER_VOTE_H_
