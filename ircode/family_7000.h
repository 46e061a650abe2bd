// Type 0x7000 predefined codes: Thomson, RECS80, or the generic compact row.
#ifndef IRCODE_FAMILY_7000_H_
#define IRCODE_FAMILY_7000_H_

#include <cstdint>

#include "ircode/predefined_code.h"
#include "report/report_row.h"

// Always writes exactly one row, and so always answers true (it takes every code).
bool interpret7000(const PredefinedCode& code, Report& report);

#endif  // IRCODE_FAMILY_7000_H_
