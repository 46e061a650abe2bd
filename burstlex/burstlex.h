// The decoder library's entry points: recognise IR protocols in a list of burst
// durations (microseconds, mark first, the once part before the repeat part), and
// render a protocol's fields into such a list. Includable from C and from C++.
//
// Link with the library: in CMake find_package(burstlex) and burstlex::burstlex; else
// `pkg-config --cflags --libs burstlex`. Call the entry points from one thread at a time:
// the decoder keeps the last code's signals from call to call.
#ifndef BURSTLEX_BURSTLEX_H_
#define BURSTLEX_BURSTLEX_H_

#ifdef __cplusplus
#include <cstdint>
#else
#include <stdint.h>
#endif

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

#ifdef __cplusplus
extern "C" {
#endif

// Reports the next signal found at or after the position kept in context.
// context[0]: first pair of the signal reported; context[1]: the pairs spanned
// and the continuation state (BurstlexPackSpan). Each text buffer holds
// BURSTLEX_TEXT_BYTES. An empty protocol means no further decode. The return
// value is 1 for a decode and 0 otherwise; callers need not look at it.
// To read every decode of a code: start with context {0, 0}, then call with the context
// the previous call left until protocol comes back empty (the tool stops at 20 decodes).
// durations: 2 * (once_pairs + repeat_pairs) values in µs, mark first, the once part,
// then the repeat part (what is sent while the button is held); a capture may be given
// as once part alone. frequency_hz: the carrier, 0 for none. At least one pair in all,
// at most 1 << 20 in each part; a call outside that, or with a null pointer, decodes
// nothing.
// protocol: the protocol's name (NEC1, RC5, Sony12, ...), or where no protocol fits, a
// generic reading's name beginning with "?" (?PD24). device, subdevice, obc: its D, S
// and F, -1 where it has none. hex: the values behind the function's encoded numbering
// where the protocol has one (the NEC family, Pioneer, RECS80); the first -1 ends them.
// misc: further fields ("T=1", "E=4"), or a generic reading's IRP text. error: the
// repairs the decode needed, joined by "; ": "lead-out missing", "unequal repeat frame"
// for a protocol; "mark broken in two", "marks broken in two", "frame cut", "lead-out
// lost" for a generic reading; empty for a clean decode.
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
// too little room. Room for 4096 durations holds any protocol's code.
BURSTLEX_EXPORT int BurstlexRender(const char* protocol, const int32_t* fields,
                                   int32_t* frequency_hz, int32_t* durations, int32_t capacity,
                                   int32_t* once_pairs, int32_t* repeat_pairs);

// The library's version, "MAJOR.MINOR.PATCH": the version of the project it was built with.
BURSTLEX_EXPORT const char* BurstlexVersion(void);

// Optional: forgets the generic reading shapes of the run so far. Burstlex writes a generic
// reading (a protocol beginning with "?") in the shape of an earlier one of the run where its
// durations fit it, so that the buttons of one remote read alike; a caller that decodes one
// file's codes in order calls this first, and the same file then always gives the same texts.
// The shapes are kept per thread.
BURSTLEX_EXPORT void BurstlexForgetShapes(void);
#ifdef __cplusplus
}
#endif

#endif  // BURSTLEX_BURSTLEX_H_
