// CSV (RFC 4180): a header line of the report's seventeen column names and
// "code", then one record per report row: the report's fields as the remote
// shows its names, in UTF-8 (the key-symbol bytes as the report names them,
// "`Play"), and the code's words in the hex form. Records end in CR LF; a
// field that holds a comma, a quote, a CR or an LF is quoted, its quotes
// doubled. A field that begins with "=", "+", "-", "@", a tab or a CR is
// written with a "'" in front, so that no spreadsheet runs it as a formula.
#ifndef REPORT_CSV_ROW_H_
#define REPORT_CSV_ROW_H_

#include "report/code_record.h"
#include "report/report_sink.h"

struct ReportRow;

void writeCsvHeader(ReportSink& sink);

// `code` is null for a row that belongs to no valid IR code record.
void writeCsvRow(ReportSink& sink, const ReportRow& row, const CodeRecord* code);

#endif  // REPORT_CSV_ROW_H_
