// The averages the analyzer takes of durations: a median and a lower quarter point that a few
// stray durations do not move, and the mean over a frame's copies that the reading's texts are
// written from.
#ifndef BURSTLEX_ANALYZER_STATS_H_
#define BURSTLEX_ANALYZER_STATS_H_

#include <vector>

namespace burstlex {

// The middle value (the upper one of an even count); 0 for none.
double median(std::vector<double> values);

// The duration a quarter of the values lie below: a data space however few breaks there are.
double quarterPoint(std::vector<double> values);

// What the copies of a frame show of one duration, measured once each: the mean of the copies
// within 10% of their median, so that the learner's jitter averages out before the text rounds
// it, and a copy stretched or cut by the capture does not move it.
double copiesMean(const std::vector<double>& values);

}  // namespace burstlex

#endif  // BURSTLEX_ANALYZER_STATS_H_
