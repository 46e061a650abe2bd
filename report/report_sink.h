// Where report lines go: a buffer that is handed to the report file whenever it
// fills, or kept whole in memory when there is no file (tests, fuzzing).
#ifndef REPORT_REPORT_SINK_H_
#define REPORT_REPORT_SINK_H_

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

struct ReportSink {
  std::FILE* file = nullptr;  // null: everything stays in the buffer
  std::vector<char> buffer;   // bytes [0, used) are written but not yet handed on
  size_t used = 0;
  bool failed = false;  // a write to the file came up short
};

// Makes room for `bytes` more bytes at the end of what is pending.
void growRoom(ReportSink& sink, size_t bytes);

// Room for `bytes` more bytes at the end of what is pending; write there, then
// call commitRoom with the end of what was written. Inline: every row asks.
inline char* reserveRoom(ReportSink& sink, size_t bytes) {
  if (sink.buffer.size() - sink.used < bytes) growRoom(sink, bytes);
  return sink.buffer.data() + sink.used;
}

inline void commitRoom(ReportSink& sink, const char* end) {
  sink.used = static_cast<size_t>(end - sink.buffer.data());
}

// Appends `text` to what is pending.
void appendText(ReportSink& sink, const char* text, size_t length);

// Hands what is pending to the file once enough has gathered.
void flushIfFull(ReportSink& sink);

// Hands everything pending to the file and flushes the stream.
void flushAll(ReportSink& sink);

// What is pending, taken out of the sink (the whole report when there is no file).
std::string takePending(ReportSink& sink);

#endif  // REPORT_REPORT_SINK_H_
