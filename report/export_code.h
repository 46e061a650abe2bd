// The codes of the sending formats (LIRC, the handheld tool's .ir file, the IR
// blaster's packets, the microcontroller header): gathered as the rows come
// by, one per IR code record with a learned form however many rows it gives,
// and written at the end, when a device's codes are all known.
#ifndef REPORT_EXPORT_CODE_H_
#define REPORT_EXPORT_CODE_H_

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "report/code_record.h"

struct ReportRow;

// One row's interpretation of the code: a decode or a predefined code's rule.
struct ExportDecode {
  std::string protocol;
  int32_t device = -1, subDev = -1, obc = -1;  // -1: the column is empty or no number
  std::string misc;
};

struct ExportCode {
  std::string top, device, key, function, sequence;  // the row's texts, as stored
  CodeTiming timing;                                 // the record's learned form
  std::vector<ExportDecode> decodes;                 // none: nothing interpreted the code
};

// The timing a decode's protocol sends with its fields at a carrier (Hz, 0:
// the protocol's own), from the decoder library; false when it cannot render it.
using DecodeRenderer = std::function<bool(const ExportDecode&, int32_t, CodeTiming*)>;

// Keeps the code of `row`: a new code when the record is not the one of the
// last code gathered (`lastSerial`) and has a learned form; the row's
// interpretation added to that code.
void gatherCode(std::vector<ExportCode>& codes, uint32_t lastSerial, const ReportRow& row,
                const CodeRecord& code);

// One press as a sender plays it.
struct Press {
  bool playable = false;
  int32_t frequencyHz = 0;         // 0: without carrier
  std::vector<int32_t> durations;  // µs, mark first; the last is the final space
  std::string note;                // why it is left out, or what was changed; may be empty
};

constexpr int32_t kShortestFinalSpaceUs = 10000;

// The once part and one copy of the repeat part, checked by playableTiming.
// The final space is the protocol's where the code's last interpretation
// renders (a decode knows its frame: its period or its lead-out); otherwise at
// least the longest space of the press and never under 10 ms, so that a held
// key or two presses never run frames together.
Press pressOf(const ExportCode& code, const DecodeRenderer& render);

// The name of a code in a format's words (`word` turns stored bytes into one):
// the key or button name, or the code's own name where that gives no word,
// `fallback` where neither does; an action of a macro gets "_N" of its place.
std::string codeName(const ExportCode& code, std::string (*word)(std::string_view),
                     const char* fallback = "code");

// The codes of one device (of one top-level list and one name), in the order they came.
struct DeviceCodes {
  std::string name;  // the device name as stored
  std::vector<const ExportCode*> codes;
};

// The codes by device, the devices in the order they came.
std::vector<DeviceCodes> codesByDevice(const std::vector<ExportCode>& codes);

#endif  // REPORT_EXPORT_CODE_H_
