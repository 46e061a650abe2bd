// The report's columns: their order, their names (the report's header line and the JSON
// keys), and the row of one slot per column that the walk fills.
#ifndef REPORT_COLUMNS_H_
#define REPORT_COLUMNS_H_

#include <string>

// The seventeen report columns, in column order.
enum Column : int {
  Protocol,
  Device,
  SubDev,
  OBC,
  EFC,
  Misc,
  Decode,
  UDB,
  Function,
  Sequence,
  Key,
  Panel,
  DevName,
  Top,
  Freq,
  Once,
  Rept,
  kColumnCount
};

// The name of each column, in column order.
constexpr const char* kColumnNames[kColumnCount] = {
    "Protocol", "Device", "SubDev", "OBC",     "EFC", "Misc", "Decode", "UDB",  "Function",
    "Sequence", "Key",    "Panel",  "DevName", "Top", "Freq", "Once",   "Rept",
};

// One slot: unset (an empty field) or holding a text of bytes without NUL.
struct Slot {
  bool set = false;
  std::string text;
};

struct ReportRow {
  Slot slots[kColumnCount];
};

#endif  // REPORT_COLUMNS_H_
