// RC5, RC5x and RC6 predefined codes: the first data words hold the numbers.
#ifndef IRCODE_RC5_RC6_H_
#define IRCODE_RC5_RC6_H_

#include <cstdint>

#include "ircode/predefined_code.h"
#include "report/report_row.h"

// Each takes the pair count n and the data position; each writes one row or
// accepts nothing (and sets no slot).
void interpretRc5(const PredefinedCode& code, Report& report);
void interpretRc5x(const PredefinedCode& code, Report& report);
void interpretRc6(const PredefinedCode& code, Report& report);

#endif  // IRCODE_RC5_RC6_H_
