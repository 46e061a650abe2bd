// The table of output formats.
#include "report/output_format.h"

// The table is built on the first call and lives until the program ends, so the pointers and
// references that the lookups below hand out stay valid.
const std::vector<FormatInfo>& outputFormats() {
  static const std::vector<FormatInfo> kFormats = {
      {OutputFormat::kReport, "report", ".txt", false, "the tab-separated report (the default)"},
      {OutputFormat::kJson, "json", ".json", false, "JSON Lines, one object per report row"},
      {OutputFormat::kLirc, "lirc", ".lircd.conf", false, "a LIRC configuration of raw codes"},
      {OutputFormat::kCsv, "csv", ".csv", true, "the report's columns and the code as CSV"},
      {OutputFormat::kFlipper, "flipper", ".ir", true, "a Flipper Zero IR signals file"},
      {OutputFormat::kBroadlink, "broadlink", ".json", false,
       "IR blaster packets in base64 by device and key"},
      {OutputFormat::kArduino, "arduino", ".h", false,
       "a C header of duration arrays for microcontrollers"},
  };
  return kFormats;
}

// The match is exact, case included: "JSON" finds nothing.
const FormatInfo* formatNamed(std::string_view name) {
  for (const FormatInfo& info : outputFormats()) {
    if (name == info.name) return &info;
  }
  return nullptr;
}

const FormatInfo& formatInfo(OutputFormat format) {
  for (const FormatInfo& info : outputFormats()) {
    if (info.format == format) return info;
  }
  // A value without a row gets the first entry, the report, so the returned reference is bound to
  // a real row; keep the report first in the table.
  return outputFormats().front();
}
