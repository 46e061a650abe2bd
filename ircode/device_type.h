// Type 0x8000 predefined codes: a device type, a device number and a function.
#ifndef IRCODE_DEVICE_TYPE_H_
#define IRCODE_DEVICE_TYPE_H_

#include <cstdint>

#include "ircode/predefined_code.h"
#include "report/report_row.h"

// Writes the code's row and answers true, or takes nothing (fewer than two pairs) and answers
// false.
bool interpretDeviceType(const PredefinedCode& code, Report& report);

#endif  // IRCODE_DEVICE_TYPE_H_
