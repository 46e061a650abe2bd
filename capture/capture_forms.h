// Inside the capture reader: the code being read, and one reader per input form.
#ifndef CAPTURE_CAPTURE_FORMS_H_
#define CAPTURE_CAPTURE_FORMS_H_

#include <string>
#include <string_view>

#include "capture/capture_reader.h"

// The code being read.
void beginCode(CaptureReader& reader, const std::string& codeName, int32_t frequencyHz);
// A duration, a mark at an even index and a space at an odd one; false after a fault.
bool addDuration(CaptureReader& reader, int32_t us, CaptureSink& sink);
// The code ends: closed by `closingSpaceUs` when it ends in a mark, handed on unless it
// is empty or broken, and forgotten.
void endCode(CaptureReader& reader, int32_t closingSpaceUs, CaptureSink& sink);
// A fault at the line read last; the code being read is broken.
void faultAtLine(CaptureReader& reader, const std::string& reason, CaptureSink& sink);
// The words of a line as durations added to the code being read; false after a fault.
bool addDurationWords(CaptureReader& reader, std::string_view words, CaptureSink& sink);

// Whether a line (trimmed, not blank, not a comment) begins the form.
bool beginsHex(std::string_view line);
bool beginsDurations(std::string_view line);
bool beginsMode2(std::string_view line);
bool beginsIrFile(std::string_view line);
bool beginsLircConf(std::string_view line);

// One line of its form (trimmed); blank lines and comments too, where the form has them.
void readHexLine(CaptureReader& reader, std::string_view line, CaptureSink& sink);
void readDurationsLine(CaptureReader& reader, std::string_view line, CaptureSink& sink);
void readMode2Line(CaptureReader& reader, std::string_view line, CaptureSink& sink);
void readIrFileLine(CaptureReader& reader, std::string_view line, CaptureSink& sink);
void readLircConfLine(CaptureReader& reader, std::string_view line, CaptureSink& sink);

// The end of the input, for forms whose last code has no line of its own that ends it.
void finishIrFile(CaptureReader& reader, CaptureSink& sink);
void finishHex(CaptureReader& reader, CaptureSink& sink);

#endif  // CAPTURE_CAPTURE_FORMS_H_
