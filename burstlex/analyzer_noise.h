// The analyzer's shortcuts past noise: what the stored durations, or the marks of the frames
// found, already show before any duration is clustered. Noise fills many lengths; told early, it
// costs a pass or two over its durations instead of their clustering and the reading of its
// frames. The readings are the same with these tests as without them.
#ifndef BURSTLEX_ANALYZER_NOISE_H_
#define BURSTLEX_ANALYZER_NOISE_H_

#include <cstdint>
#include <vector>

#include "burstlex/analyzer_frames.h"
#include "burstlex/analyzer_pairs.h"
#include "burstlex/burst_stream.h"

namespace burstlex {

// What the stored durations show before any pair is read.
enum class Stored { kNoise, kFramesAreParts, kNotYetKnown };

// Whether the marks inside the frames repeat at more lengths than any coding has: the marks of
// pairs between the first and the last of each frame of four pairs or more, which clusterData
// takes however it treats the frames' ends. codingOf rejects every code whose marks fall into
// more than two clusters of two marks or more (dropStrays leaves them); leastRepeatedClusters is a
// lower bound on those clusters that never falls as marks are added, so where these marks alone
// show more, both of its tellings reject the code, and the analyzer reads nothing. Noise ends
// here, before its durations are clustered.
// Where the pairs are the stored ones (no mark merged), `stored` may give their durations, whose
// marks are then taken as stored.
bool marksRepeatTooOften(const std::vector<Pair>& pairs, const std::vector<Span>& frames,
                         const int32_t* stored = nullptr);

// The stored durations of a code, told apart before pairs are read. readPairs ends a pair at each
// space inside a part that is `limit` or longer and takes every shorter one into a merged mark
// (the code's last pair always ends a part), so the spaces that the gap limit's median is taken
// over are those. Where none reaches the gap limit (which the longest of them under kMinGapUs
// shows, or at most half of them shorter than a fifth of it), the frames are the parts,
// a lone pair joined to the next part adding to that part's inner marks; a part reads as one pair
// more than it has of those spaces, and a stored mark with such a space before and after it that
// neither begins nor ends its part is a pair's mark by itself between its frame's first and last
// pair (marksRepeatTooOften takes it). Where those marks already repeat at more than two lengths,
// the analyzer reads nothing: noise. `spread` is the code's (storedSpread): its longest space
// inside a part tells a code that may have gaps at once, the limit being under kMinGapUs.
Stored storedShape(const BurstStream& s, double limit, const StoredSpread& spread);

}  // namespace burstlex

#endif  // BURSTLEX_ANALYZER_NOISE_H_
