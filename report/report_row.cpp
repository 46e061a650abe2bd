// Slots of the current row, the header line, rows and ERROR rows.
#include "report/report_row.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "report/format_text.h"

namespace {

// Fills the slots of the current row and passes the finished row to the writer. Formatted and
// numeric text goes through openSlot, which marks a slot set and empties it before anything is
// appended. writeRow hands the row on and then unsets the slots listed here; the others keep their
// text for later rows until they are set again or unset.
constexpr Column kPerRowSlots[] = {Device, SubDev, OBC, EFC, Misc, Decode};

void setSlotv(Report& report, Column column, const char* format, va_list args) {
  appendFormattedV(openSlot(report, column), format, args);
}

}  // namespace

void setSlot(Report& report, Column column, std::string_view text) {
  Slot& slot = report.row.slots[column];
  slot.set = true;
  slot.text.assign(text.data(), text.size());
}

std::string& openSlot(Report& report, Column column) {
  Slot& slot = report.row.slots[column];
  slot.set = true;
  slot.text.clear();
  return slot.text;
}

void setSlotf(Report& report, Column column, const char* format, ...) {
  va_list args;
  va_start(args, format);
  setSlotv(report, column, format, args);
  va_end(args);
}

void setSlotNumber(Report& report, Column column, long long value) {
  appendDecimal(openSlot(report, column), value);
}

void unsetSlot(Report& report, Column column) {
  Slot& slot = report.row.slots[column];
  slot.set = false;
  slot.text.clear();
}

bool isSlotSet(const Report& report, Column column) {
  return report.row.slots[column].set;
}

void writeHeader(Report& report) {
  beginOutput(report.writer, report.sink);
}

void writeRow(Report& report) {
  // The record goes along only while present is set; null tells the writer that the row belongs to
  // none.
  writeRowAs(report.writer, report.sink, report.row, report.code.present ? &report.code : nullptr);
  for (Column column : kPerRowSlots) unsetSlot(report, column);
}

void finishOutput(Report& report) {
  finishOutput(report.writer, report.sink);
}

void writeErrorRow(Report& report, const char* format, ...) {
  va_list args;
  va_start(args, format);
  setSlotv(report, Protocol, format, args);
  va_end(args);
  writeRow(report);
  // writeRow leaves Protocol set, so without this the message would carry over into the next row.
  unsetSlot(report, Protocol);
}
