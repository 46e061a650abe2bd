// Where the walk's rows go: one writer per output format, all over the same
// buffered output. The walk fills the current row and hands it, with the IR
// code record it belongs to, to the writer; the writer decides what of it to
// show and when (the LIRC writer gathers every code and writes at the end).
#ifndef REPORT_ROW_WRITER_H_
#define REPORT_ROW_WRITER_H_

#include <cstdint>
#include <string>
#include <vector>

#include "report/code_record.h"
#include "report/export_code.h"
#include "report/output_format.h"
#include "report/report_sink.h"

struct ReportRow;

struct RowWriter {
  OutputFormat format = OutputFormat::kReport;
  uint32_t lastSerial = 0;        // the record of the last row handed on
  std::vector<ExportCode> codes;  // the codes gathered by the sending formats
  DecodeRenderer renderDecode;    // empty: no decode is rendered (see pressOf)
  // Only the row of this index (from 0, the report's rows after its header)
  // is written, and only its code gathered; -1: every row.
  int64_t onlyRow = -1;
  uint64_t rowsSeen = 0;
};

// Whether the writer shows the IR code record (and so wants it filled in).
bool showsCodeRecord(const RowWriter& writer);

// The start of the output: the report's header line; nothing for the others.
void beginOutput(const RowWriter& writer, ReportSink& sink);

// One row; `code` is null for a row that belongs to no valid IR code record.
void writeRowAs(RowWriter& writer, ReportSink& sink, const ReportRow& row, const CodeRecord* code);

// The end of the output: the LIRC remotes of everything gathered.
void finishOutput(RowWriter& writer, ReportSink& sink);

#endif  // REPORT_ROW_WRITER_H_
