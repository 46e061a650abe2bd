// IR code records: validation, dispatch by type word, the hex fallback row.
#ifndef IRCODE_IR_CODE_RECORD_H_
#define IRCODE_IR_CODE_RECORD_H_

#include <cstdint>

#include "config/walk_state.h"

// Reads the record at `record`, sets Function (and UDB), checks its length,
// hands it to the interpreter of its type word, and writes the hex fallback
// row when no interpreter accepted it.
void interpretIrCode(WalkState& walk, uint32_t record);

#endif  // IRCODE_IR_CODE_RECORD_H_
