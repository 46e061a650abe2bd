// Test helper: calls the entry point on a learned code the way the tool does, up to 20 times.
#ifndef BURSTLEX_DECODE_LOOP_FOR_TEST_H_
#define BURSTLEX_DECODE_LOOP_FOR_TEST_H_

#include <cstdint>
#include <string>
#include <vector>

#include "testing/signal_encoder.h"

namespace burstlex {

struct Decoded {
  std::string protocol;
  int32_t device = -1;
  int32_t subdevice = -1;
  int32_t obc = -1;
  int32_t hex[4] = {-1, -1, -1, -1};
  std::string misc;
  std::string error;
  int32_t context[2] = {0, 0};
  std::string decodeText() const;  // "start_pairs" as the report shows it
};

// Seeds context (0, 0), carries it from call to call and stops at the first empty protocol.
std::vector<Decoded> decodeAll(const signal_encoder::LearnedCode& code);
std::vector<Decoded> decodeAll(const std::vector<int32_t>& durations, int32_t frequency_hz,
                               int32_t once_pairs, int32_t repeat_pairs);

// What a fixture of one learned code expects of its one decode.
struct WantedDecode {
  const char* protocol;
  int32_t device, subdevice, obc;
  const char* misc;
  const char* error = "";  // the repair note the decode must carry
};

// Empty when `got` is exactly one decode with the wanted fields and error text; otherwise what
// came out instead, for the test's message.
std::string differenceFromOnlyDecode(const std::vector<Decoded>& got, const WantedDecode& want);

}  // namespace burstlex

#endif  // BURSTLEX_DECODE_LOOP_FOR_TEST_H_
