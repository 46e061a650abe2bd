// Buffered writing of the report.
#include "report/report_sink.h"

namespace {

constexpr size_t kFlushThreshold = 1 << 16;

void writePending(ReportSink& sink) {
  if (sink.file == nullptr || sink.pending.empty()) return;
  if (std::fwrite(sink.pending.data(), 1, sink.pending.size(), sink.file) != sink.pending.size()) {
    sink.failed = true;
  }
  sink.pending.clear();
}

}  // namespace

void flushIfFull(ReportSink& sink) {
  if (sink.pending.size() >= kFlushThreshold) writePending(sink);
}

void flushAll(ReportSink& sink) {
  writePending(sink);
  if (sink.file != nullptr && std::fflush(sink.file) != 0) sink.failed = true;
}
