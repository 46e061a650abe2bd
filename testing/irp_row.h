// Renders a row of IRP notation that no protocol table needs to know, for tests: an invented
// protocol such as "{38k,600,msb}<1,-5.7|2.3,-5.7>(D:27,-36m)+" with its one data field D given
// as bits, sent a number of times and captured the way learning hardware captures it.
#ifndef TESTING_IRP_ROW_H_
#define TESTING_IRP_ROW_H_

#include <cstdint>
#include <string>
#include <vector>

#include "testing/signal_encoder.h"

namespace irp_row {

// Where the frames go in the learned code.
enum class Layout {
  kOnce,       // every frame in the once part
  kRepeat,     // every frame in the repeat part
  kFirstOnce,  // the first frame in the once part, the others in the repeat part
};

// How the frames were sent and captured.
struct Capture {
  int frames = 1;  // the first frame and its repeats (or repeat frames)
  Layout layout = Layout::kOnce;
  double jitter = 0;           // each duration off by up to this share
  double skew_us = 0;          // marks lengthened, spaces shortened by this many µs
  int broken_marks = 0;        // data marks broken in two by a short space
  bool cut_start = false;      // the capture begins inside the first frame
  bool cut_end = false;        // the capture ends inside the last frame
  bool lead_out_lost = false;  // the last space of the code cut to 100 µs
  uint32_t seed = 1;
};

// Renders the row; `bits` are D's bits in transmission order (as many as the row's D:n asks,
// n a multiple of the bits a symbol carries). The row has the form
// {carrier k,unit[,msb]}<symbol|symbol...>(durations and D:n[,(repeat durations)*])[+]: plain
// numbers are units, suffixes u and m mean µs and ms. False for a row outside that form.
bool renderIrpRow(const std::string& irp, const std::vector<uint8_t>& bits, const Capture& capture,
                  signal_encoder::LearnedCode* code);

}  // namespace irp_row

#endif  // TESTING_IRP_ROW_H_
