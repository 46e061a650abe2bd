// The bound on the whole walk: shared sub-trees can make a tiny file walk for
// ever, so every step of the descent is counted against the image's length.
#include "walk/walk_state.h"

bool countWalkStep(WalkState& walk) {
  WalkGuard& guard = walk.guard;
  if (guard.stopped) return false;
  ++guard.calls;
  if (guard.calls <= guard.limit) return true;
  writeErrorRow(*walk.report, "ERROR Walk limit reached");
  guard.stopped = true;
  return false;
}

void countCodeWork(WalkState& walk, uint32_t pairs) {
  walk.guard.calls += pairs / kCodePairsPerWalkStep;
}
