// Where report lines go: a buffer that is flushed to the report file when it
// grows, or kept whole in memory when there is no file (tests, fuzzing).
#ifndef REPORT_REPORT_SINK_H_
#define REPORT_REPORT_SINK_H_

#include <cstdio>
#include <string>

struct ReportSink {
  std::FILE* file = nullptr;  // null: everything stays in `pending`
  std::string pending;        // written but not yet handed to the file
  bool failed = false;        // a write to the file came up short
};

// Hands what is pending to the file once enough has gathered.
void flushIfFull(ReportSink& sink);

// Hands everything pending to the file and flushes the stream.
void flushAll(ReportSink& sink);

#endif  // REPORT_REPORT_SINK_H_
