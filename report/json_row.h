// JSON Lines: one object per report row, in the report's order. The keys are
// the report's column names; a column that holds a number is a JSON number, an
// empty column is left out. A row of an IR code also carries the code whole:
// "code", the record's words in the hex form ("%04X" each, joined by blanks:
// type, carrier, once count, repeat count, every burst word), and where it has
// a learned form "frequency" (Hz), "once" and "repeat" (durations in µs, mark
// first).
#ifndef REPORT_JSON_ROW_H_
#define REPORT_JSON_ROW_H_

#include "report/code_record.h"
#include "report/report_sink.h"

struct ReportRow;

// `code` is null for a row that belongs to no valid IR code record.
void writeJsonRow(ReportSink& sink, const ReportRow& row, const CodeRecord* code);

#endif  // REPORT_JSON_ROW_H_
