// The current report row and the operations that write it. Every level of the
// walk sets the slots it owns before it descends and unsets them after; an
// interpreter sets Protocol and the per-row slots and asks for the row to be
// written. The six per-row slots are unset after every row.
#ifndef REPORT_REPORT_ROW_H_
#define REPORT_REPORT_ROW_H_

#include <string>
#include <string_view>

#include "report/format_text.h"
#include "report/report_sink.h"

// The seventeen report columns, in column order.
enum Column : int {
  Protocol,
  Device,
  SubDev,
  OBC,
  EFC,
  Misc,
  Decode,
  UDB,
  Function,
  Sequence,
  Key,
  Panel,
  DevName,
  Top,
  Freq,
  Once,
  Rept,
  kColumnCount
};

// One slot: unset (an empty field) or holding a text of bytes without NUL.
struct Slot {
  bool set = false;
  std::string text;
};

struct ReportRow {
  Slot slots[kColumnCount];
};

// The row being built and where finished rows go.
struct Report {
  ReportRow row;
  ReportSink sink;
};

void setSlot(Report& report, Column column, std::string_view text);
void setSlotf(Report& report, Column column, const char* format, ...) REMTAB_PRINTF(3, 4);
void unsetSlot(Report& report, Column column);
bool isSlotSet(const Report& report, Column column);

// The header line: the seventeen column names, tab-separated, not transliterated.
void writeHeader(Report& report);

// Writes the current row, every field transliterated, then unsets Device,
// SubDev, OBC, EFC, Misc and Decode.
void writeRow(Report& report);

// Writes one ERROR row: the formatted message in Protocol, the context as set.
void writeErrorRow(Report& report, const char* format, ...) REMTAB_PRINTF(2, 3);

#endif  // REPORT_REPORT_ROW_H_
