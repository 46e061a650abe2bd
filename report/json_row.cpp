// One JSON object per row.
#include "report/json_row.h"

#include <string>

#include "report/format_text.h"
#include "report/json_text.h"
#include "report/report_row.h"

namespace {

constexpr const char* kColumnNames[kColumnCount] = {
    "Protocol", "Device", "SubDev", "OBC",     "EFC", "Misc", "Decode", "UDB",  "Function",
    "Sequence", "Key",    "Panel",  "DevName", "Top", "Freq", "Once",   "Rept",
};

// Room for a usual row with a code of some hundred words, reserved at once.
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

void appendDurations(std::string& out, const char* key, const std::vector<int32_t>& us) {
  appendFormatted(out, ",\"%s\":[", key);
  for (size_t i = 0; i < us.size(); ++i) {
    if (i > 0) out += ',';
    appendDecimal(out, us[i]);
  }
  out += ']';
}

// `out` holds "{" and the columns so far.
void appendCode(std::string& out, const CodeRecord& code) {
  out += out.size() > 1 ? ",\"code\":\"" : "\"code\":\"";
  for (size_t i = 0; i < code.words.size(); ++i) {
    if (i > 0) out += ' ';
    appendHex4(out, code.words[i]);
  }
  out += '"';
  if (!code.timed) return;
  appendFormatted(out, ",\"frequency\":%d", code.timing.frequencyHz);
  appendDurations(out, "once", code.timing.once);
  appendDurations(out, "repeat", code.timing.repeat);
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
  if (code != nullptr) appendCode(line, *code);
  line += "}\n";
  appendText(sink, line.data(), line.size());
  flushIfFull(sink);
}
