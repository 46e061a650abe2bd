// The decoder library's one entry point: recognise IR protocols in a list of
// burst durations (microseconds, mark first, the once part before the repeat part).
#ifndef BURSTLEX_BURSTLEX_H_
#define BURSTLEX_BURSTLEX_H_

#include <cstdint>

#if defined(_WIN32)
#define BURSTLEX_EXPORT __declspec(dllexport)
#else
#define BURSTLEX_EXPORT __attribute__((visibility("default")))
#endif

extern "C" {

// Reports the next signal found at or after the position kept in context.
// context[0]: first pair of the signal reported; context[1]: (pairs spanned - 5)
// in its upper 16 bits, the decoder's own continuation state in its lower 16.
// Each text buffer holds 128 bytes: at most 127 characters and a terminator are
// written. An empty protocol means no further decode. The return value is 1 for
// a decode and 0 otherwise; callers need not look at it.
BURSTLEX_EXPORT int Burstlex(int32_t* context, const int32_t* durations, int32_t frequency_hz,
                             int32_t once_pairs, int32_t repeat_pairs, char* protocol,
                             int32_t* device, int32_t* subdevice, int32_t* obc, int32_t* hex,
                             char* misc, char* error);
}

#endif  // BURSTLEX_BURSTLEX_H_
