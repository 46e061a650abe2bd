// A C header for microcontroller IR libraries: per code
// "const uint16_t DEVICE_KEY[] = {...};", the durations in µs of one press
// (see pressOf), mark first, up to its final space or to the first space
// that a uint16_t cannot hold (a frame's lead-out of 65 ms or more, the end of
// its first frame), so that the array ends with a mark, as raw send calls take
// it; before it a comment with the code's decode, its carrier in kHz and the
// gap to leave after it. Names are C identifiers in capitals, unique in the
// file. A code that is not playable, or a mark over 65535 µs, is left out with
// a comment that says why.
#ifndef REPORT_ARDUINO_HEADER_H_
#define REPORT_ARDUINO_HEADER_H_

#include <string>
#include <string_view>

#include "report/report_sink.h"
#include "report/row_writer.h"

// `text` (Windows-1252 bytes) as a part of a C identifier: letters and digits
// in capitals, key symbols by name, "+" and "-" spelled out ("VOL_PLUS"),
// every other run of bytes one "_"; empty when nothing is left.
std::string identifierWord(std::string_view text);

// Writes the header of every code gathered.
void writeArduinoHeader(const RowWriter& writer, ReportSink& sink);

#endif  // REPORT_ARDUINO_HEADER_H_
