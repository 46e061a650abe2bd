// Handing rows to the writer of the output format.
#include "report/row_writer.h"

#include "report/columns.h"
#include "report/json_row.h"
#include "report/lirc_remotes.h"
#include "report/text_row.h"

bool showsCodeRecord(const RowWriter& writer) {
  return writer.format != OutputFormat::kReport;
}

void beginOutput(const RowWriter& writer, ReportSink& sink) {
  if (writer.format == OutputFormat::kReport) writeTextHeader(sink);
}

void writeRowAs(RowWriter& writer, ReportSink& sink, const ReportRow& row, const CodeRecord* code) {
  switch (writer.format) {
    case OutputFormat::kReport:
      writeTextRow(sink, row);
      break;
    case OutputFormat::kJson:
      writeJsonRow(sink, row, code);
      break;
    case OutputFormat::kLirc:
      if (code != nullptr) gatherCode(writer.codes, writer.lastSerial, row, *code);
      break;
  }
  if (code != nullptr) writer.lastSerial = code->serial;
}

void finishOutput(RowWriter& writer, ReportSink& sink) {
  if (writer.format == OutputFormat::kLirc) writeLircRemotes(writer, sink);
}
