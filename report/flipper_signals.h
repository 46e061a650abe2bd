// The handheld Flipper Zero's IR signals file (.ir): "Filetype: IR signals
// file", "Version: 1", then one signal per code, each after a "#" line, named
// Device_Key (LIRC-safe words, unique in the file). Where the code's one
// decode maps exactly onto a protocol the handheld tool sends itself, a
// "type: parsed" signal with "protocol:", and "address:" and "command:" as
// four bytes each, least significant first:
//   NEC       address D, command F: NEC1, NEC2 or NEC with S = 255 - D (and E = 255 - F)
//   NECext    address D + 256 S, command F + 256 E: any other NEC1, NEC2, NEC or NEC1-f16 frame
//   Samsung32 address D, command F: an NECx1, NECx2 or NECx frame with S = D
//   SIRC, SIRC15 address D, command F: Sony12, Sony15
//   SIRC20    address D + 32 S, command F: Sony20
//   RC5       address D, command F: RC5 with F below 64
//   RC6       address D, command F: RC6 (mode 0)
// Else a "type: raw" signal: "frequency:", "duty_cycle: 0.330000" and
// "data:", the durations in µs of one press, mark first (see pressOf). The
// tool sends carriers of 10 to 56 kHz and up to 1024 durations: a code
// outside that, or one not playable at all, is left out with a "#" comment
// line that says why. Lines end in LF on every host.
#ifndef REPORT_FLIPPER_SIGNALS_H_
#define REPORT_FLIPPER_SIGNALS_H_

#include <cstdint>
#include <string>

#include "report/export_code.h"
#include "report/report_sink.h"
#include "report/row_writer.h"

constexpr int32_t kFlipperLeastHz = 10000;
constexpr int32_t kFlipperMostHz = 56000;
constexpr size_t kFlipperMostDurations = 1024;

// The parsed signal of a code: its protocol as the handheld tool names it,
// address and command. False where none maps exactly.
struct ParsedSignal {
  const char* protocol = nullptr;
  uint32_t address = 0;
  uint32_t command = 0;
};
bool parsedSignalOf(const ExportCode& code, ParsedSignal* signal);

// Writes the file of every code gathered.
void writeFlipperSignals(const RowWriter& writer, ReportSink& sink);

#endif  // REPORT_FLIPPER_SIGNALS_H_
