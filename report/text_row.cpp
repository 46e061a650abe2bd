// The report's header line and rows.
#include "report/text_row.h"

#include <cstring>

#include "report/glyph_names.h"
#include "report/report_row.h"

namespace {

// Writes the header and the rows as tab-separated lines into the sink. A row reserves room for its
// worst case first, so its loop writes without bounds checks, and then commits only the bytes
// used.
constexpr const char* kHeaderLine =
    "Protocol\tDevice\tSubDev\tOBC\tEFC\tMisc\tDecode\tUDB\tFunction\tSequence\tKey\tPanel\t"
    "DevName\tTop\tFreq\tOnce\tRept\n";

}  // namespace

void writeTextHeader(ReportSink& sink) {
  appendText(sink, kHeaderLine, std::strlen(kHeaderLine));
  flushIfFull(sink);
}

void writeTextRow(ReportSink& sink, const ReportRow& row) {
  // kColumnCount pays for the 16 tabs and the newline, 17 bytes in all.
  size_t room = kGlyphSlack + kColumnCount;
  for (const Slot& slot : row.slots) room += slot.text.size() * kLongestGlyph;
  const GlyphNameTable& table = glyphNames();
  char* out = reserveRoom(sink, room);
  for (int column = 0; column < kColumnCount; ++column) {
    if (column > 0) *out++ = '\t';
    const Slot& slot = row.slots[column];
    if (slot.set) out = transliterate(table, slot.text, out);
  }
  *out++ = '\n';
  commitRoom(sink, out);
  flushIfFull(sink);
}
