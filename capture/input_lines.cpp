// Lines of an input, at most kLongestLine bytes each.
#include "capture/input_lines.h"

#include <string>

namespace {

// Cuts a file or a block of memory into lines and hands each to the capture reader as its newline
// arrives. Both sources feed the same byte-wise step, which holds the one line being built; bytes
// past the limit are dropped, so memory stays bounded.
struct LineBuilder {
  std::string line;
  bool tooLong = false;
};

void addByte(LineBuilder& builder, char c, CaptureReader& reader, CaptureSink& sink) {
  if (c != '\n') {
    if (builder.line.size() < kLongestLine) {
      builder.line += c;
    } else {
      builder.tooLong = true;
    }
    return;
  }
  if (builder.tooLong) {
    skipLongLine(reader, kLongestLine, sink);
  } else {
    readCaptureLine(reader, builder.line, sink);
  }
  builder.line.clear();
  builder.tooLong = false;
}

void finish(LineBuilder& builder, CaptureReader& reader, CaptureSink& sink) {
  // A last line without a newline is ended here; after a final newline no extra empty line is
  // made.
  if (builder.tooLong || !builder.line.empty()) addByte(builder, '\n', reader, sink);
  finishCaptures(reader, sink);
}

}  // namespace

void readCaptureFile(std::FILE* file, CaptureReader& reader, CaptureSink& sink) {
  LineBuilder builder;
  for (int c = std::getc(file); c != EOF; c = std::getc(file)) {
    addByte(builder, static_cast<char>(c), reader, sink);
  }
  finish(builder, reader, sink);
}

void readCaptureBytes(std::string_view bytes, CaptureReader& reader, CaptureSink& sink) {
  LineBuilder builder;
  for (const char c : bytes) addByte(builder, c, reader, sink);
  finish(builder, reader, sink);
}
