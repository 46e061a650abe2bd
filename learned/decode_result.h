// The decoder library's call contract: one attempt's record and the entry point.
#ifndef LEARNED_DECODE_RESULT_H_
#define LEARNED_DECODE_RESULT_H_

#include <cstdint>

// One attempt. `context` is seeded by the caller and carried from attempt to
// attempt; everything else is preset to "not reported" before each call.
// A negative number is a value not reported; in `hex` the first negative value
// ends the list. A non-empty `protocol` is a decode.
struct DecodeResult {
  int32_t context[2] = {0, 0};
  int32_t device = -1;
  int32_t subdevice = -1;
  int32_t obc = -1;
  int32_t hex[4] = {-1, -1, -1, -1};
  char protocol[128] = {};
  char misc[128] = {};
  char error[128] = {};
};

// The entry point "Burstlex", C linkage, twelve arguments in this order. Each
// text buffer is 128 bytes; no size is passed with it.
extern "C" {
typedef int (*BurstlexEntry)(int32_t* context, const int32_t* durations, int32_t frequency_hz,
                             int32_t once_pairs, int32_t repeat_pairs, char* protocol,
                             int32_t* device, int32_t* subdevice, int32_t* obc, int32_t* hex,
                             char* misc, char* error);

// The optional second entry point "BurstlexRender": a protocol name and field values
// (by letter, -1 for not given) in; carrier (in: wanted, out: used), durations (once
// part, then repeat part, µs, mark first) and the two pair counts out. 1 when rendered.
typedef int (*BurstlexRenderEntry)(const char* protocol, const int32_t* fields,
                                   int32_t* frequency_hz, int32_t* durations, int32_t capacity,
                                   int32_t* once_pairs, int32_t* repeat_pairs);
}

#endif  // LEARNED_DECODE_RESULT_H_
