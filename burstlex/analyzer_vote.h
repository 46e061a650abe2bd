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
};

// Whole frames of equal bits are copies of one reading; a cut frame joins the reading whose
// bits it begins or ends, and is dropped where it fits none: it shows no frame whole. Frames
// of a reading beyond the first kMaxReadings start none, so the vote stays linear in the code.
std::vector<Group> voteCopies(const std::vector<FrameRead>& frames);

}  // namespace burstlex

#endif  // BURSTLEX_ANALYZER_VOTE_H_
