// An input file read line by line into a capture reader.
#ifndef CAPTURE_INPUT_LINES_H_
#define CAPTURE_INPUT_LINES_H_

#include <cstddef>
#include <cstdio>
#include <string_view>

#include "capture/capture_reader.h"

// The longest line read: a longer one is skipped with a fault.
constexpr size_t kLongestLine = 1000000 - 1;

// Every line of `file`, then the end of the input. Lines end in "\n" (a "\r" before it is
// dropped by the readers); each is read as soon as it is in, so that a pipe is decoded live.
void readCaptureFile(std::FILE* file, CaptureReader& reader, CaptureSink& sink);

// The same over bytes in memory.
void readCaptureBytes(std::string_view bytes, CaptureReader& reader, CaptureSink& sink);

#endif  // CAPTURE_INPUT_LINES_H_
