// What the frames of a protocol allow a real capture to look like, worked out once from its
// compiled frames: lone halves, a missing lead-in, the longest mark, rival protocols.
#ifndef BURSTLEX_PROTOCOL_HABITS_H_
#define BURSTLEX_PROTOCOL_HABITS_H_

#include <vector>

#include "burstlex/protocol_compile.h"

namespace burstlex {

// Fills the habit fields of a compiled protocol: the halves of a frame made of two (each of
// which carries every field and ends in a gap at least half the frame's lead-out), whether the
// repeat frame is the first frame without its lead-in, and the longest mark.
void compileHabits(const ProtocolRow& row, Protocol* protocol);

// Lists for each protocol the others that start with a frame of the same layout (the same run
// of marks, spaces and pulse-coded bits) but other timing: where the same bursts fit both, the
// better timing fit wins.
void findRivals(std::vector<Protocol>* protocols);

}  // namespace burstlex

#endif  // BURSTLEX_PROTOCOL_HABITS_H_
