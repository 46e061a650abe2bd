// The decoder library's entry points: recognise IR protocols in a list of burst
// durations (microseconds, mark first, the once part before the repeat part), and
// render a protocol's fields into such a list.
#ifndef BURSTLEX_BURSTLEX_H_
#define BURSTLEX_BURSTLEX_H_

#include <cstdint>

#if defined(_WIN32)
#define BURSTLEX_EXPORT __declspec(dllexport)
#else
#define BURSTLEX_EXPORT __attribute__((visibility("default")))
#endif

// The size of each text buffer (protocol, misc, error) in bytes: at most 127 characters and a
// terminator are written.
#define BURSTLEX_TEXT_BYTES 128

// context[1] after a decode: the pairs its signal spans, less BURSTLEX_PAIRS_BELOW_SPAN, in the
// upper 16 bits; the decoder's own continuation state in the lower 16.
#define BURSTLEX_PAIRS_BELOW_SPAN 5

static inline int32_t BurstlexPackSpan(uint32_t pairs_spanned, uint32_t state) {
  return (int32_t)(((pairs_spanned - BURSTLEX_PAIRS_BELOW_SPAN) << 16) | state);
}

static inline uint32_t BurstlexPairsSpanned(int32_t context1) {
  return ((uint32_t)context1 >> 16) + BURSTLEX_PAIRS_BELOW_SPAN;
}

extern "C" {

// Reports the next signal found at or after the position kept in context.
// context[0]: first pair of the signal reported; context[1]: the pairs spanned
// and the continuation state (BurstlexPackSpan). Each text buffer holds
// BURSTLEX_TEXT_BYTES. An empty protocol means no further decode. The return
// value is 1 for a decode and 0 otherwise; callers need not look at it.
BURSTLEX_EXPORT int Burstlex(int32_t* context, const int32_t* durations, int32_t frequency_hz,
                             int32_t once_pairs, int32_t repeat_pairs, char* protocol,
                             int32_t* device, int32_t* subdevice, int32_t* obc, int32_t* hex,
                             char* misc, char* error);

// The other way: renders the protocol named `protocol` (a name Burstlex reports) with the
// given fields into a learned code, from the same table rows that decoding reads.
// fields[i] is the value of the field whose letter is 'A' + i (D device, S sub-device,
// F function, T toggle, others as the protocol names them), or -1 for a field not given.
// Every given field must be one the protocol sends, within the bits it sends; a field not
// given is 0, or the value the protocol's check asks for (a check byte).
// frequency_hz: in, the carrier wanted (0: the protocol's own); out, the carrier of the code,
// the wanted one where it leaves the protocol the same.
// durations: room for `capacity` values; receives the once part, then the repeat part, each
// a list of durations in µs, mark first, ending in its lead-out space. once_pairs and
// repeat_pairs receive their lengths in pairs. The once part holds the first frame; the
// repeat part what is sent while the button is held (the repeat frame or the first frame
// again; empty for a protocol whose frame is sent once).
// Returns 1 when rendered; 0 for an unknown protocol, a field the protocol does not send or
// whose value it cannot carry, fields that no value of the others makes pass the check, or
// too little room.
BURSTLEX_EXPORT int BurstlexRender(const char* protocol, const int32_t* fields,
                                   int32_t* frequency_hz, int32_t* durations, int32_t capacity,
                                   int32_t* once_pairs, int32_t* repeat_pairs);

// Optional: forgets the generic reading shapes of the run so far. Burstlex writes a generic
// reading (a protocol beginning with "?") in the shape of an earlier one of the run where its
// durations fit it, so that the buttons of one remote read alike; a caller that decodes one
// file's codes in order calls this first, and the same file then always gives the same texts.
// The shapes are kept per thread.
BURSTLEX_EXPORT void BurstlexForgetShapes(void);
}

#endif  // BURSTLEX_BURSTLEX_H_
