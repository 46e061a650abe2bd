// Finding the distinct signals of a learned code: each frame with its repeats, once.
#ifndef BURSTLEX_SIGNAL_SCAN_H_
#define BURSTLEX_SIGNAL_SCAN_H_

#include "burstlex/burst_stream.h"
#include "burstlex/fields.h"
#include "burstlex/frame_match.h"
#include "burstlex/protocol_compile.h"

namespace burstlex {

// One signal: a first frame, the frames and repeat frames that followed it, its protocol.
struct Signal {
  const Protocol* protocol = nullptr;
  Fields fields;
  int start_pair = 0;
  int end_pair = 0;   // first pair after the signal, at most codePairs
  int first_end = 0;  // stream index of the first duration after the first frame
  int frames = 0;     // first frames, the first one included
  int repeats = 0;    // repeat frames (dittos)
  bool lead_out_missing = false;
  bool unequal_repeat = false;  // a repeat differed in its toggle
  // How the capture holds the signal: only one half of each frame (1 or 2; 0: whole frames),
  // or no frame with the lead-in.
  int half = 0;
  bool no_lead_in = false;
  // Opened by a repeat frame that is the first frame without its lead-in (kRepeatMayStart):
  // it has nothing but its symbols to tell it, and is read only where another frame follows.
  bool bare_repeat = false;
  MarkReading reading = MarkReading::kNominal;  // how its frames' marks were read
  bool last_bit_unknown = false;                // its last bit could not be told (FrameMatch)
  double residual = 0;                          // of the first frame's timing fit
  double scale = 1;                             // and its scale and skew
  double skew_us = 0;
};

// Reads the signal that starts at pair `pair`, if any: the first protocol whose frame, repeat
// rule and carrier fit.
bool signalAt(const BurstStream& stream, int pair, Signal* signal);

// Scans the whole code and fills up to `max` distinct signals, in order; a signal equal to
// one found before is not listed again (and makes that one a repeating signal). A signal read
// from lone halves or without its lead-in is listed only where it alone accounts for the
// code. Returns the number listed.
int findSignals(const BurstStream& stream, Signal* signals, int max);

}  // namespace burstlex

#endif  // BURSTLEX_SIGNAL_SCAN_H_
