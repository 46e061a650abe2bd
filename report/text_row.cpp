// The report's header line and rows.
#include "report/text_row.h"

#include <string>

#include "report/columns.h"
#include "report/glyph_names.h"

// Builds the header and row lines in column order and appends them to the sink, offering it a
// flush after each line.
void writeTextHeader(ReportSink& sink) {
  std::string line;
  for (int column = 0; column < kColumnCount; ++column) {
    if (column > 0) line += '\t';
    line += kColumnNames[column];
  }
  line += '\n';
  appendText(sink, line.data(), line.size());
  flushIfFull(sink);
}

void writeTextRow(ReportSink& sink, const ReportRow& row) {
  // Room for the worst case, reserved once: kColumnCount covers the tabs between fields plus the
  // line feed.
  size_t room = kGlyphSlack + kColumnCount;
  for (const Slot& slot : row.slots) room += slot.text.size() * kLongestGlyph;
  const GlyphNameTable& table = glyphNames();
  char* out = reserveRoom(sink, room);
  for (int column = 0; column < kColumnCount; ++column) {
    if (column > 0) *out++ = '\t';
    const Slot& slot = row.slots[column];
    // An unset slot still keeps its tab, so later columns stay aligned.
    if (slot.set) out = transliterate(table, slot.text, out);
  }
  *out++ = '\n';
  commitRoom(sink, out);
  flushIfFull(sink);
}
