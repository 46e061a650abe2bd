// The rows of a capture, made by the tool's row code: the decoder library through the tool's
// decode attempt, each decode through the tool's decode row, written by the tool's report or
// JSON writer into memory, of which the six decode columns are kept.
#include "capture/capture_rows.h"

#include "burstlex/burstlex.h"
#include "capture/hex_form.h"
// The tool's headers: its conversion of learned codes, its decode attempt and row.
#include "learned/burst_timing.h"
#include "learned/decode_row.h"
#include "learned/decoder_contract.h"
#include "report/report_row.h"

namespace {

constexpr int32_t kLeastPairs = 4;  // fewer pairs are no code, as for the tool
constexpr int kDecodeColumns = 6;   // Protocol, Device, SubDev, OBC, EFC, Misc

// A capture in the units the decoder takes.
struct Timing {
  int32_t frequencyHz = 0;
  std::vector<int32_t> durations;
  int32_t once = 0, repeat = 0;
};

// The hex form's words read as the tool reads a learned code's record: over an image holding
// them, through the tool's conversion. False where the tool decodes nothing (carrier word 0).
bool timingOfWords(const std::vector<uint16_t>& words, Timing* timing) {
  if (words[1] == 0) return false;
  std::vector<uint8_t> bytes;
  for (const uint16_t word : words) {
    bytes.push_back(static_cast<uint8_t>(word >> 8));
    bytes.push_back(static_cast<uint8_t>(word & 0xFF));
  }
  const ConfigImage image{bytes.data(), static_cast<uint32_t>(bytes.size())};
  const double period = carrierPeriodUs(words[1]);
  timing->frequencyHz = static_cast<int32_t>(carrierFrequencyKhz(words[0], period) * 1000.0);
  timing->once = words[2];
  timing->repeat = words[3];
  timing->durations = burstDurations(image, 8, 2 * (uint32_t{words[2]} + words[3]), period);
  return true;
}

Timing timingOfDurations(const Capture& capture) {
  Timing timing;
  timing.frequencyHz = capture.frequencyHz;
  timing.durations = capture.durations;
  timing.repeat = capture.repeatPairs;
  timing.once = static_cast<int32_t>(capture.durations.size() / 2) - capture.repeatPairs;
  return timing;
}

constexpr char kHexDigits[] = "0123456789ABCDEF";

// The name as a field of the text form: control bytes and the backquote written as a
// backquote and two hex digits, as the report writes them; other bytes as they are.
void appendTextName(std::string& out, const std::string& name) {
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F || c == '`') {
      out += '`';
      out += kHexDigits[byte >> 4];
      out += kHexDigits[byte & 0xF];
    } else {
      out += c;
    }
  }
}

// The length of the UTF-8 sequence at `at`, or 0 where none begins. The second byte's range
// depends on the lead: it rules out overlong forms (E0 80, F0 80), the surrogates (ED A0) and
// code points past U+10FFFF (F4 90), none of which is UTF-8.
size_t utf8Length(const std::string& text, size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) return 1;
  size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the second byte's range
  if (lead >= 0xC2 && lead < 0xE0) length = 2;
  if (lead >= 0xE0 && lead < 0xF0) length = 3;
  if (lead >= 0xF0 && lead < 0xF5) length = 4;
  if (lead == 0xE0) low = 0xA0;
  if (lead == 0xED) high = 0x9F;
  if (lead == 0xF0) low = 0x90;
  if (lead == 0xF4) high = 0x8F;
  if (length == 0 || at + length > text.size()) return 0;
  const auto second = static_cast<unsigned char>(text[at + 1]);
  if (second < low || second > high) return 0;
  for (size_t k = 2; k < length; ++k) {
    if ((static_cast<unsigned char>(text[at + k]) & 0xC0) != 0x80) return 0;
  }
  return length;
}

// The name as a JSON string: UTF-8 as it is, bytes that are no UTF-8 as U+FFFD, the quote,
// the backslash and control characters escaped.
void appendJsonName(std::string& out, const std::string& name) {
  out += '"';
  for (size_t at = 0; at < name.size();) {
    const size_t length = utf8Length(name, at);
    const auto byte = static_cast<unsigned char>(name[at]);
    if (length == 0) {
      out += "\xEF\xBF\xBD";
      ++at;
      continue;
    }
    if (byte == '"' || byte == '\\') {
      out += '\\';
      out += name[at];
    } else if (byte < 0x20 || byte == 0x7F) {
      out += "\\u00";
      out += kHexDigits[byte >> 4];
      out += kHexDigits[byte & 0xF];
    } else {
      out.append(name, at, length);
    }
    at += length;
  }
  out += '"';
}

}  // namespace

struct CaptureRows {
  RowFormat format = RowFormat::kText;
  Report report;
  DecodeResult decodes[kMaxDecodes];
};

void CaptureRowsDeleter::operator()(CaptureRows* rows) const {
  delete rows;
}

CaptureRowsPtr captureRows(RowFormat format) {
  CaptureRowsPtr rows(new CaptureRows);
  rows->format = format;
  rows->report.writer.format =
      format == RowFormat::kJson ? OutputFormat::kJson : OutputFormat::kReport;
  return rows;
}

std::string rowsHeader(RowFormat format) {
  if (format == RowFormat::kJson) return "";
  return "Input\tProtocol\tDevice\tSubDev\tOBC\tEFC\tMisc\n";
}

namespace {

// The line the tool's writer made of the current row, after the name.
void appendWrittenRow(CaptureRows& rows, const std::string& name, std::string& out) {
  const std::string line = takePending(rows.report.sink);
  if (rows.format == RowFormat::kJson) {
    out += "{\"Input\":";
    appendJsonName(out, name);
    if (line.size() > 3) out += ',';
    out.append(line, 1, std::string::npos);
    return;
  }
  appendTextName(out, name);
  size_t end = 0;
  for (int column = 0; column < kDecodeColumns; ++column) {
    end = line.find('\t', end) + 1;
  }
  out += '\t';
  out.append(line, 0, end - 1);
  out += '\n';
}

}  // namespace

void appendCaptureRows(CaptureRows& rows, const Capture& capture, std::string& out) {
  Timing timing;
  const bool timed = capture.words.empty() ? (timing = timingOfDurations(capture), true)
                                           : timingOfWords(capture.words, &timing);
  size_t decodes = 0;
  if (timed && timing.once + timing.repeat >= kLeastPairs) {
    const CodeBursts bursts{timing.frequencyHz, timing.once, timing.repeat,
                            timing.durations.data()};
    decodes = collectDecodes(&Burstlex, bursts, rows.decodes);
    for (size_t i = 0; i < decodes; ++i) {
      writeDecodeRow(rows.report, rows.decodes[i], false);
      appendWrittenRow(rows, capture.name, out);
    }
  }
  if (decodes == 0) {
    const std::vector<uint16_t> words =
        capture.words.empty()
            ? hexFormOf(capture.frequencyHz, capture.durations, capture.repeatPairs)
            : capture.words;
    setSlot(rows.report, Protocol, hexFormText(words));
    writeRow(rows.report);
    appendWrittenRow(rows, capture.name, out);
  }
  unsetSlot(rows.report, Protocol);
}
