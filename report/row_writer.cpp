// Handing rows to the writer of the output format.
#include "report/row_writer.h"

#include "report/arduino_header.h"
#include "report/broadlink_codes.h"
#include "report/columns.h"
#include "report/csv_row.h"
#include "report/flipper_signals.h"
#include "report/json_row.h"
#include "report/lirc_remotes.h"
#include "report/text_row.h"

// Routes rows by output format: report, JSON and CSV rows are written as they arrive, while the
// LIRC, Flipper, Broadlink and Arduino formats gather codes in writer.codes and write them in
// finishOutput. The calls run beginOutput once, writeRowAs per row, then finishOutput.
bool showsCodeRecord(const RowWriter& writer) {
  return writer.format != OutputFormat::kReport;
}

void beginOutput(const RowWriter& writer, ReportSink& sink) {
  if (writer.format == OutputFormat::kReport) writeTextHeader(sink);
  if (writer.format == OutputFormat::kCsv) writeCsvHeader(sink);
}

void writeRowAs(RowWriter& writer, ReportSink& sink, const ReportRow& row, const CodeRecord* code) {
  // With onlyRow 2 the rows counted 0 and 1 are passed over and the third is written. The sign is
  // tested first, so -1 never reaches the unsigned cast.
  const bool wanted = writer.onlyRow < 0 || writer.rowsSeen == uint64_t(writer.onlyRow);
  ++writer.rowsSeen;
  if (wanted) {
    switch (writer.format) {
      case OutputFormat::kReport:
        writeTextRow(sink, row);
        break;
      case OutputFormat::kJson:
        writeJsonRow(sink, row, code);
        break;
      case OutputFormat::kCsv:
        writeCsvRow(sink, row, code);
        break;
      case OutputFormat::kLirc:
      case OutputFormat::kFlipper:
      case OutputFormat::kBroadlink:
      case OutputFormat::kArduino:
        if (code != nullptr) gatherCode(writer.codes, writer.lastSerial, row, *code);
        break;
    }
  }
  // Set after gatherCode, which needs the serial of the previous row that had a record.
  if (code != nullptr) writer.lastSerial = code->serial;
}

void finishOutput(RowWriter& writer, ReportSink& sink) {
  switch (writer.format) {
    case OutputFormat::kLirc:
      writeLircRemotes(writer, sink);
      break;
    case OutputFormat::kFlipper:
      writeFlipperSignals(writer, sink);
      break;
    case OutputFormat::kBroadlink:
      writeBroadlinkCodes(writer, sink);
      break;
    case OutputFormat::kArduino:
      writeArduinoHeader(writer, sink);
      break;
    default:
      break;
  }
}
