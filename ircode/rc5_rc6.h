// RC5, RC5x and RC6 predefined codes: the first data words hold the numbers.
#ifndef IRCODE_RC5_RC6_H_
#define IRCODE_RC5_RC6_H_

#include <cstdint>

#include "ircode/predefined_code.h"
#include "report/report_row.h"

// Each takes the pair count n and the data position; each writes one row and answers true,
// or takes nothing (and sets no slot) and answers false.
bool interpretRc5(const PredefinedCode& code, Report& report);
bool interpretRc5x(const PredefinedCode& code, Report& report);
bool interpretRc6(const PredefinedCode& code, Report& report);

#endif  // IRCODE_RC5_RC6_H_
