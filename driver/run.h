// One run of the tool: arguments, decoder library, input, report, walk.
#ifndef DRIVER_RUN_H_
#define DRIVER_RUN_H_

#include <cstdio>

#include "image/image.h"
#include "learned/decoder_contract.h"
#include "learned/decoder_library.h"
#include "report/row_writer.h"

// The whole program; answers the exit status (0, 1 or -1). Faults inside the
// configuration file become ERROR rows; only the run itself can fail.
int runRemtab(int argc, char** argv);

// Writes `image` in `format` to `file` (null: the output is only built in
// `memory`), learned codes decoded and predefined codes rendered by `decoder`
// (either entry point may be null). Answers false when a write to the file
// failed. The browser build calls this too. `onlyRow` (from 0, the report's
// rows after its header): only that row is written and only its code
// exported, the header and the end of the format around it; -1: every row.
bool writeOutput(const ConfigImage& image, const DecoderLibrary& decoder, OutputFormat format,
                 std::FILE* file, std::string* memory, int64_t onlyRow = -1);

// Writes the report of `image` to `report` (null: the report is only built in
// `memory`), with `decoder` for learned codes (null: none are decoded).
// Answers false when a write to the file failed.
bool writeReport(const ConfigImage& image, BurstlexEntry decoder, std::FILE* report,
                 std::string* memory);

#endif  // DRIVER_RUN_H_
