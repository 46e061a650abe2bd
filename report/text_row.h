// The report's own form: a header line, then one line of seventeen
// tab-separated, transliterated fields per row.
#ifndef REPORT_TEXT_ROW_H_
#define REPORT_TEXT_ROW_H_

#include "report/report_sink.h"

struct ReportRow;

// The seventeen column names, tab-separated, not transliterated.
void writeTextHeader(ReportSink& sink);

// The row as one line, every field through the glyph-name table.
void writeTextRow(ReportSink& sink, const ReportRow& row);

#endif  // REPORT_TEXT_ROW_H_
