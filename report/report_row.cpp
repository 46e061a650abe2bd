// Slots of the current row, the header line, rows and ERROR rows.
#include "report/report_row.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "report/format_text.h"
#include "report/glyph_names.h"

namespace {

constexpr const char* kHeaderLine =
    "Protocol\tDevice\tSubDev\tOBC\tEFC\tMisc\tDecode\tUDB\tFunction\tSequence\tKey\tPanel\t"
    "DevName\tTop\tFreq\tOnce\tRept\n";

constexpr Column kPerRowSlots[] = {Device, SubDev, OBC, EFC, Misc, Decode};

void setSlotv(Report& report, Column column, const char* format, va_list args) {
  Slot& slot = report.row.slots[column];
  slot.text.clear();
  appendFormattedV(slot.text, format, args);
  slot.set = true;
}

}  // namespace

void setSlot(Report& report, Column column, std::string_view text) {
  Slot& slot = report.row.slots[column];
  slot.set = true;
  slot.text.assign(text.data(), text.size());
}

void setSlotf(Report& report, Column column, const char* format, ...) {
  va_list args;
  va_start(args, format);
  setSlotv(report, column, format, args);
  va_end(args);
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
  appendText(report.sink, kHeaderLine, std::strlen(kHeaderLine));
  flushIfFull(report.sink);
}

void writeRow(Report& report) {
  size_t room = kGlyphSlack + kColumnCount;
  for (const Slot& slot : report.row.slots) room += slot.text.size() * kLongestGlyph;
  const GlyphNameTable& table = glyphNames();
  char* out = reserveRoom(report.sink, room);
  for (int column = 0; column < kColumnCount; ++column) {
    if (column > 0) *out++ = '\t';
    const Slot& slot = report.row.slots[column];
    if (slot.set) out = transliterate(table, slot.text, out);
  }
  *out++ = '\n';
  commitRoom(report.sink, out);
  for (Column column : kPerRowSlots) unsetSlot(report, column);
  flushIfFull(report.sink);
}

void writeErrorRow(Report& report, const char* format, ...) {
  va_list args;
  va_start(args, format);
  setSlotv(report, Protocol, format, args);
  va_end(args);
  writeRow(report);
  unsetSlot(report, Protocol);
}
