// One JSON object per row, every key in every row.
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

// The columns that hold a number (or nothing): decimal counts and numbers.
bool isNumberColumn(int column) {
  switch (column) {
    case Device:
    case SubDev:
    case OBC:
    case Sequence:
    case Once:
    case Rept:
      return true;
    default:
      return false;
  }
}

void appendKey(std::string& out, const char* key) {
  if (out.size() > 1) out += ',';
  out += '"';
  out += key;
  out += "\":";
}

void appendTextOrNull(std::string& out, const Slot& slot) {
  if (slot.set && !slot.text.empty()) {
    appendJsonString(out, slot.text);
  } else {
    out += "null";
  }
}

// A number column that holds something else (the generic 7000 row's "5.4" in
// Device): null there, the text in a key of its own.
bool holdsNumber(const Slot& slot) {
  return slot.set && isJsonInteger(slot.text);
}

void appendColumns(std::string& out, const ReportRow& row) {
  for (int column = 0; column < kColumnCount; ++column) {
    const Slot& slot = row.slots[column];
    appendKey(out, kColumnNames[column]);
    if (!isNumberColumn(column)) {
      appendTextOrNull(out, slot);
    } else if (holdsNumber(slot)) {
      out += slot.text;
    } else {
      out += "null";
    }
  }
  for (const Column column : {Device, SubDev}) {
    const Slot& slot = row.slots[column];
    appendKey(out, column == Device ? "DeviceText" : "SubDevText");
    if (holdsNumber(slot)) {
      out += "null";
    } else {
      appendTextOrNull(out, slot);
    }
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
// line).
void writeCode(ReportSink& sink, const CodeRecord& code) {
  constexpr size_t kWordChars = 5, kDurationChars = 12, kNamesAndFrequency = 64;
  const PlayableTiming checked = code.timed ? playableTiming(code.timing) : PlayableTiming();
  const size_t durations = checked.timing.once.size() + checked.timing.repeat.size();
  char* out = reserveRoom(
      sink, kNamesAndFrequency + kWordChars * code.words.size() + kDurationChars * durations);
  out = writeText(out, ",\"code\":\"");
  for (size_t i = 0; i < code.words.size(); ++i) {
    if (i > 0) *out++ = ' ';
    out = writeHex4(out, code.words[i]);
  }
  *out++ = '"';
  if (checked.playable) {
    out = writeText(out, ",\"frequency\":");
    out = writeDecimal(out, checked.timing.frequencyHz);
    out = writeDurations(out, ",\"once\":[", checked.timing.once);
    out = writeDurations(out, ",\"repeat\":[", checked.timing.repeat);
  } else {
    out = writeText(out, ",\"frequency\":null,\"once\":null,\"repeat\":null");
  }
  commitRoom(sink, out);
  std::string note = ",\"note\":";
  if (checked.note.empty()) {
    note += "null";
  } else {
    appendJsonString(note, checked.note);
  }
  appendText(sink, note.data(), note.size());
}

}  // namespace

void writeJsonRow(ReportSink& sink, const ReportRow& row, const CodeRecord* code) {
  std::string line;
  line.reserve(kLineRoom);
  line += '{';
  appendColumns(line, row);
  if (code != nullptr) {
    appendText(sink, line.data(), line.size());
    writeCode(sink, *code);
    line.clear();
  } else {
    line += ",\"code\":null,\"frequency\":null,\"once\":null,\"repeat\":null,\"note\":null";
  }
  line += "}\n";
  appendText(sink, line.data(), line.size());
  flushIfFull(sink);
}
