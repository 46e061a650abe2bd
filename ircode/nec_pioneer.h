// NEC and Pioneer predefined codes: a function byte followed by its complement.
#ifndef IRCODE_NEC_PIONEER_H_
#define IRCODE_NEC_PIONEER_H_

#include <cstdint>

#include "ircode/predefined_code.h"
#include "report/report_row.h"

// Each answers whether it took the code (and wrote its rows); a code it does not take gets no
// slot set.
// Type 0x9000: device, sub-device, function and its complement as 16-bit words.
bool interpretNecWords(const PredefinedCode& code, const char* protocol, Report& report);
// Types 0x900A and 0x900B: the same four values as bytes.
bool interpretNecBytes(const PredefinedCode& code, const char* protocol, Report& report);
// Type 0x900E: two groups of four bytes, two rows.
bool interpretPioneer(const PredefinedCode& code, Report& report);

#endif  // IRCODE_NEC_PIONEER_H_
