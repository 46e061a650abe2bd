// The current report row and the operations that write it. Every level of the
// walk sets the slots it owns before it descends and unsets them after; an
// interpreter sets Protocol and the per-row slots and asks for the row to be
// written. The six per-row slots are unset after every row.
#ifndef REPORT_REPORT_ROW_H_
#define REPORT_REPORT_ROW_H_

#include <string>
#include <string_view>

#include "report/code_record.h"
#include "report/columns.h"
#include "report/format_text.h"
#include "report/report_sink.h"
#include "report/row_writer.h"

// The row being built and where finished rows go: the writer of the output
// format over the buffered output. `code` is the IR code record the rows
// belong to while one is interpreted (filled in only when the writer shows it).
struct Report {
  ReportRow row;
  ReportSink sink;
  RowWriter writer;
  CodeRecord code;
};

void setSlot(Report& report, Column column, std::string_view text);
// The slot set to the empty text, for the caller to append its text to.
std::string& openSlot(Report& report, Column column);
void setSlotf(Report& report, Column column, const char* format, ...) REMTAB_PRINTF(3, 4);
// The slot set to `value` in decimal, as setSlotf(report, column, "%d", value) sets it.
void setSlotNumber(Report& report, Column column, long long value);
void unsetSlot(Report& report, Column column);
bool isSlotSet(const Report& report, Column column);

// The start of the output; for the report the header line: the seventeen
// column names, tab-separated, not transliterated.
void writeHeader(Report& report);

// Hands the current row (and its IR code record, when one is being
// interpreted) to the writer, then unsets Device, SubDev, OBC, EFC, Misc and
// Decode. The report writes it at once, every field transliterated.
void writeRow(Report& report);

// The end of the output (the LIRC writer writes everything here).
void finishOutput(Report& report);

// Writes one ERROR row: the formatted message in Protocol, the context as set.
void writeErrorRow(Report& report, const char* format, ...) REMTAB_PRINTF(2, 3);

#endif  // REPORT_REPORT_ROW_H_
