// What the walk over one configuration image carries from level to level: the
// image, the header flags, the report being written, the IR code source, the guards.
#ifndef WALK_WALK_STATE_H_
#define WALK_WALK_STATE_H_

#include <cstdint>
#include <vector>

#include "image/header.h"
#include "image/image.h"
#include "ircode/ir_code_record.h"
#include "report/report_row.h"

// Guards against files whose pointers make the tree endless.
struct WalkGuard {
  uint64_t calls = 0;               // panels entered, walkPanelChild and walkAction calls,
                                    // and the IR code records' work (see countCodeWork)
  uint64_t limit = 0;               // image length + 1024
  bool stopped = false;             // the limit was reached: no further row of any kind
  std::vector<uint32_t> framePath;  // frames entered on the current path, outermost first
};

struct WalkState {
  ConfigImage image;
  uint32_t headerFlags = 0;
  int layoutVersion = 0;
  Report* report = nullptr;
  IrCodeSource codes;  // what the IR code records are read with (its decoder set by the caller)
  WalkGuard guard;
};

// Counts one step of the descent; on the step past the limit writes the ERROR
// row and stops the walk. Answers whether the walk may go on.
bool countWalkStep(WalkState& walk);

// Burst pairs of an IR code record that weigh as one step of the walk.
constexpr uint32_t kCodePairsPerWalkStep = 4;

// Counts the interpretation of an IR code record of `pairs` burst pairs against
// the same limit: a record shared by many actions costs its decoding, or its
// long generic row, every time, and a small file could otherwise hold hours of
// work or gigabytes of report. A file without such sharing stays far below the
// limit. The next step of the descent stops the walk.
void countCodeWork(WalkState& walk, uint32_t pairs);

// The whole walk: header flags, header line, the three top-level device lists.
void walkConfiguration(WalkState& walk);

#endif  // WALK_WALK_STATE_H_
