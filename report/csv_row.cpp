// CSV records.
#include "report/csv_row.h"

#include <string>

#include "report/columns.h"
#include "report/format_text.h"
#include "report/json_text.h"

namespace {

// Writes CSV text: a header line, then a record per row with the seventeen slots and the code's
// words. Each slot is converted to UTF-8 first, then guarded against being read as a formula, then
// quoted if needed.
bool startsAFormula(const std::string& field) {
  if (field.empty()) return false;
  switch (field[0]) {
    case '=':
    case '+':
    case '-':
    case '@':
    case '\t':
    case '\r':
      return true;
    default:
      return false;
  }
}

void appendField(std::string& out, const std::string& field) {
  const std::string guarded = startsAFormula(field) ? "'" + field : field;
  // The test runs on the guarded text, so a field that begins with a CR gets its apostrophe inside
  // the quotes.
  if (guarded.find_first_of(",\"\r\n") == std::string::npos) {
    out += guarded;
    return;
  }
  out += '"';
  for (const char c : guarded) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

}  // namespace

void writeCsvHeader(ReportSink& sink) {
  std::string line;
  for (const char* name : kColumnNames) {
    line += name;
    line += ',';
  }
  line += "code\r\n";
  appendText(sink, line.data(), line.size());
}

void writeCsvRow(ReportSink& sink, const ReportRow& row, const CodeRecord* code) {
  std::string line, field;
  for (const Slot& slot : row.slots) {
    field.clear();
    if (slot.set) appendUtf8Text(field, slot.text);
    appendField(line, field);
    line += ',';
  }
  // Without a code the last field stays empty, but the comma before it is already written, so the
  // record keeps its eighteen fields.
  if (code != nullptr) {
    for (size_t i = 0; i < code->words.size(); ++i) {
      if (i > 0) line += ' ';
      appendHex4(line, code->words[i]);
    }
  }
  line += "\r\n";
  appendText(sink, line.data(), line.size());
  flushIfFull(sink);
}
