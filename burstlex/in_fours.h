// A loop over a run of values in their order, four to a step: the loop's own test and step are
// taken a quarter as often, which counts in the analyzer's passes over every duration or pair.
#ifndef BURSTLEX_IN_FOURS_H_
#define BURSTLEX_IN_FOURS_H_

#include <cstddef>

namespace burstlex {

// Calls take(value) for each value of [at, end), in order.
template <typename T, typename Take>
inline void takeInFours(const T* at, const T* end, Take&& take) {
  const T* const fours_end = at + ((end - at) & ~std::ptrdiff_t{3});
  for (; at != fours_end; at += 4) {
    take(at[0]);
    take(at[1]);
    take(at[2]);
    take(at[3]);
  }
  for (; at != end; ++at) take(*at);
}

}  // namespace burstlex

#endif  // BURSTLEX_IN_FOURS_H_
