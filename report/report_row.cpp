// Slots of the current row, the header line, rows and ERROR rows.
#include "report/report_row.h"

#include <cstdarg>
#include <cstdio>

#include "report/glyph_names.h"

namespace {

constexpr const char* kHeaderLine =
    "Protocol\tDevice\tSubDev\tOBC\tEFC\tMisc\tDecode\tUDB\tFunction\tSequence\tKey\tPanel\t"
    "DevName\tTop\tFreq\tOnce\tRept\n";

constexpr Column kPerRowSlots[] = {Device, SubDev, OBC, EFC, Misc, Decode};

// Formats into `out`, growing it as far as the text needs: no text is cut short.
void formatInto(std::string& out, const char* format, va_list args) {
  char small[256];
  va_list again;
  va_copy(again, args);
  const int needed = std::vsnprintf(small, sizeof small, format, args);
  if (needed < 0) {
    out.clear();
  } else if (static_cast<size_t>(needed) < sizeof small) {
    out.assign(small, static_cast<size_t>(needed));
  } else {
    out.resize(static_cast<size_t>(needed) + 1);
    std::vsnprintf(&out[0], out.size(), format, again);
    out.resize(static_cast<size_t>(needed));
  }
  va_end(again);
}

}  // namespace

void setSlot(Report& report, Column column, std::string_view text) {
  Slot& slot = report.row.slots[column];
  slot.set = true;
  slot.text.assign(text.data(), text.size());
}

void setSlotf(Report& report, Column column, const char* format, ...) {
  Slot& slot = report.row.slots[column];
  va_list args;
  va_start(args, format);
  formatInto(slot.text, format, args);
  va_end(args);
  slot.set = true;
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
  report.sink.pending.append(kHeaderLine);
  flushIfFull(report.sink);
}

void writeRow(Report& report) {
  const GlyphNameTable& table = glyphNames();
  std::string& out = report.sink.pending;
  for (int column = 0; column < kColumnCount; ++column) {
    if (column > 0) out.push_back('\t');
    const Slot& slot = report.row.slots[column];
    if (slot.set) transliterate(table, slot.text, out);
  }
  out.push_back('\n');
  for (Column column : kPerRowSlots) unsetSlot(report, column);
  flushIfFull(report.sink);
}

void writeErrorRow(Report& report, const char* format, ...) {
  Slot& slot = report.row.slots[Protocol];
  va_list args;
  va_start(args, format);
  formatInto(slot.text, format, args);
  va_end(args);
  slot.set = true;
  writeRow(report);
  unsetSlot(report, Protocol);
}
