// One JSON object per row.
#include "report/json_row.h"

#include <cstring>
#include <string>
#include <vector>

#include "report/columns.h"
#include "report/format_text.h"
#include "report/json_text.h"
#include "report/playable_timing.h"

namespace {

// Room for the columns of a usual row, reserved at once.
constexpr size_t kLineRoom = 1024;

enum class Kind { kText, kInteger, kNumber };

// The columns whose texts are numbers: decimal counts and numbers, and the
// frequency in kHz. Where such a column holds something else (the generic
// 7000 row's "5.4" in Device), it stays a text.
Kind kindOf(int column) {
  switch (column) {
    case Device:
    case SubDev:
    case OBC:
    case Sequence:
    case Once:
    case Rept:
      return Kind::kInteger;
    case Freq:
      return Kind::kNumber;
    default:
      return Kind::kText;
  }
}

void appendValue(std::string& out, int column, const std::string& text) {
  const Kind kind = kindOf(column);
  if ((kind == Kind::kInteger && isJsonInteger(text)) ||
      (kind == Kind::kNumber && isJsonNumber(text))) {
    out += text;
  } else {
    appendJsonString(out, text);
  }
}

// Writes `text` at `out`; answers the end.
char* writeText(char* out, const char* text) {
  const size_t length = std::strlen(text);
  std::memcpy(out, text, length);
  return out + length;
}

char* writeDurations(char* out, const char* key, const std::vector<int32_t>& us) {
  out = writeText(out, key);
  for (size_t i = 0; i < us.size(); ++i) {
    if (i > 0) *out++ = ',';
    out = writeDecimal(out, us[i]);
  }
  *out++ = ']';
  return out;
}

// The code whole, written straight into the output (its words and durations are most of a
// line); `afterColumns`: columns came before it.
void writeCode(ReportSink& sink, const CodeRecord& code, bool afterColumns) {
  constexpr size_t kWordChars = 5, kDurationChars = 12, kNamesAndFrequency = 64;
  const size_t durations = code.timed ? code.timing.once.size() + code.timing.repeat.size() : 0;
  char* out = reserveRoom(
      sink, kNamesAndFrequency + kWordChars * code.words.size() + kDurationChars * durations);
  out = writeText(out, afterColumns ? ",\"code\":\"" : "\"code\":\"");
  for (size_t i = 0; i < code.words.size(); ++i) {
    if (i > 0) *out++ = ' ';
    out = writeHex4(out, code.words[i]);
  }
  *out++ = '"';
  if (code.timed) {
    const PlayableTiming checked = playableTiming(code.timing);
    if (checked.playable) {
      out = writeText(out, ",\"frequency\":");
      out = writeDecimal(out, checked.timing.frequencyHz);
      out = writeDurations(out, ",\"once\":[", checked.timing.once);
      out = writeDurations(out, ",\"repeat\":[", checked.timing.repeat);
    }
    commitRoom(sink, out);
    if (!checked.note.empty()) {
      std::string note = ",\"note\":";
      appendJsonString(note, checked.note);
      appendText(sink, note.data(), note.size());
    }
    return;
  }
  commitRoom(sink, out);
}

}  // namespace

void writeJsonRow(ReportSink& sink, const ReportRow& row, const CodeRecord* code) {
  std::string line;
  line.reserve(kLineRoom);
  line += '{';
  for (int column = 0; column < kColumnCount; ++column) {
    const Slot& slot = row.slots[column];
    if (!slot.set || slot.text.empty()) continue;
    if (line.size() > 1) line += ',';
    line += '"';
    line += kColumnNames[column];
    line += "\":";
    appendValue(line, column, slot.text);
  }
  if (code != nullptr) {
    appendText(sink, line.data(), line.size());
    writeCode(sink, *code, line.size() > 1);
    line.clear();
  }
  line += "}\n";
  appendText(sink, line.data(), line.size());
  flushIfFull(sink);
}
