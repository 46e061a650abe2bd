// Reading captures line by line from any of the input forms, told apart by content:
//   the hex form: words of four hex digits, a learned code's type (0000, 0001), carrier word,
//     once and repeat counts and burst words; one code a line or over a paragraph of lines;
//   durations in µs, mark first, separated by blanks or commas, signs +/- allowed; one code
//     a line (a line that ends in a comma goes on on the next);
//   mode2 output: "pulse N", "space N", "timeout N" lines; a space of 200 ms or more, or a
//     timeout, ends a code;
//   a handheld tool's .ir file ("Filetype: IR signals file"): every raw signal;
//   a lircd.conf: every code of every remote's raw_codes.
// The first line that is neither blank nor a comment decides the form; codes of the hex form
// and of durations may follow each other. Lines go in as they
// come, so that a capture is handed on as soon as its last line is in.
#ifndef CAPTURE_CAPTURE_READER_H_
#define CAPTURE_CAPTURE_READER_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "capture/capture.h"

enum class InputForm { kUndecided, kNone, kHex, kDurations, kMode2, kIrFile, kLircConf };

// A space this long ends a code in mode2 output.
constexpr int32_t kMode2CodeGapUs = 200000;

struct CaptureReader {
  std::string inputName;      // the file as the user named it ("-" for standard input)
  int32_t carrierHz = 38000;  // for durations and mode2 output, and a remote without one
  InputForm form = InputForm::kUndecided;
  Capture pending;           // the code being read
  bool open = false;         // `pending` holds a code begun
  bool broken = false;       // a fault was found in it: dropped when it ends
  uint32_t line = 0;         // the line read last
  uint32_t pendingLine = 0;  // the line `pending` began on
  bool skippedLine = false;  // a line was too long to read
  // The .ir file: the signal being read.
  std::string signalType;
  bool hasFrequency = false;
  // The lircd.conf: the remote being read.
  std::string remote;
  int32_t remoteFrequency = -1;  // -1: none given
  int32_t remoteGap = 0;         // 0: none given
  bool inRawCodes = false;
  bool inRemote = false;
};

// A reader of the input named `inputName`.
CaptureReader captureReader(const std::string& inputName, int32_t carrierHz);

// The next line, without its line end.
void readCaptureLine(CaptureReader& reader, std::string_view line, CaptureSink& sink);

// The next line was too long to read: the code it is part of is dropped, with a fault.
void skipLongLine(CaptureReader& reader, size_t limit, CaptureSink& sink);

// The end of the input: the code in progress is handed on; an input of no form is a fault.
void finishCaptures(CaptureReader& reader, CaptureSink& sink);

#endif  // CAPTURE_CAPTURE_READER_H_
