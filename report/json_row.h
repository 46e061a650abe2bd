// JSON Lines: one object per report row, in the report's order, every key in
// every row and each key always of one type (report/json_row.schema.json).
// The keys are the report's column names: Device, SubDev, OBC, Sequence, Once
// and Rept a number or null, the others a text or null (null: the column is
// empty; Freq is the report's kHz text). Where Device or SubDev holds a text
// that is no number (the generic 7000 row's "5.4"), the number key is null and
// DeviceText or SubDevText holds it. Then the code whole: "code", the
// record's words in the hex form ("%04X" each, joined by blanks: type,
// carrier, once count, repeat count, every burst word); "frequency" (Hz, 0
// without carrier), "once" and "repeat" (durations in µs, mark first) where it
// has a learned form that a sender can play; "note" where that form is not
// playable or was clamped. All five are null for a row of no IR code record.
#ifndef REPORT_JSON_ROW_H_
#define REPORT_JSON_ROW_H_

#include "report/code_record.h"
#include "report/report_sink.h"

struct ReportRow;

// `code` is null for a row that belongs to no valid IR code record.
void writeJsonRow(ReportSink& sink, const ReportRow& row, const CodeRecord* code);

#endif  // REPORT_JSON_ROW_H_
