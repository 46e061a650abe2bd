// The rows of a capture: each decode the library reports, in the tool's own columns Protocol,
// Device, SubDev, OBC, EFC and Misc (made by the code that makes remtab's decode rows), after
// the capture's name; a capture that nothing reads gets one row, its hex form in Protocol.
#ifndef CAPTURE_CAPTURE_ROWS_H_
#define CAPTURE_CAPTURE_ROWS_H_

#include <memory>
#include <string>

#include "capture/capture.h"

enum class RowFormat { kText, kJson };

struct CaptureRows;  // the tool's current row and its writer

struct CaptureRowsDeleter {
  void operator()(CaptureRows* rows) const;
};
using CaptureRowsPtr = std::unique_ptr<CaptureRows, CaptureRowsDeleter>;

CaptureRowsPtr captureRows(RowFormat format);

// The header line of the text form ("Input", then the six columns); nothing for JSON Lines.
std::string rowsHeader(RowFormat format);

// Decodes `capture` (at most 20 decodes) and appends its lines to `out`: tab-separated
// fields, or JSON objects with the keys of remtab's JSON and "Input".
void appendCaptureRows(CaptureRows& rows, const Capture& capture, std::string& out);

#endif  // CAPTURE_CAPTURE_ROWS_H_
