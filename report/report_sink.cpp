// Buffered writing of the report.
#include "report/report_sink.h"

#include <algorithm>
#include <cstring>

namespace {

// Gathers output in a buffer and hands it to the file once 64 KiB is pending, so short rows cost
// few writes. With a file, flushAll has to come last, or the tail stays in memory.
constexpr size_t kFlushThreshold = 1 << 16;

void writePending(ReportSink& sink) {
  if (sink.file == nullptr || sink.used == 0) return;
  if (std::fwrite(sink.buffer.data(), 1, sink.used, sink.file) != sink.used) sink.failed = true;
  sink.used = 0;
}

}  // namespace

void growRoom(ReportSink& sink, size_t bytes) {
  // Doubling keeps repeated growth cheap; the other bound covers a large request or an empty
  // buffer.
  sink.buffer.resize(std::max(sink.buffer.size() * 2, sink.used + bytes + kFlushThreshold));
}

void appendText(ReportSink& sink, const char* text, size_t length) {
  char* room = reserveRoom(sink, length);
  std::memcpy(room, text, length);
  commitRoom(sink, room + length);
}

void flushIfFull(ReportSink& sink) {
  if (sink.used >= kFlushThreshold) writePending(sink);
}

void flushAll(ReportSink& sink) {
  writePending(sink);
  if (sink.file != nullptr && std::fflush(sink.file) != 0) sink.failed = true;
}

std::string takePending(ReportSink& sink) {
  std::string text(sink.buffer.data(), sink.used);
  sink.used = 0;
  return text;
}
