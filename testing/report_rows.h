// Reading and writing report rows in tests: expected rows by column name, the
// rows of a report, and the report of an image built in memory.
#ifndef TESTING_REPORT_ROWS_H_
#define TESTING_REPORT_ROWS_H_

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "learned/decoder_contract.h"
#include "learned/decoder_library.h"
#include "report/report_row.h"
#include "report/row_writer.h"
#include "testing/image_builder.h"
#include "walk/walk_state.h"  // the header flags and the walk's limit, for tests of images

// One report line (without its line end) with the given fields, all others empty.
std::string rowOf(std::initializer_list<std::pair<Column, std::string>> fields);

// The lines of a report after its header line, without their line ends.
std::vector<std::string> reportRows(const std::string& report);

// The whole report of `image`, written in memory by the tool's own walk.
std::string reportOf(const BuiltImage& image, BurstlexEntry decoder = nullptr);

// The rows of that report.
std::vector<std::string> rowsOf(const BuiltImage& image, BurstlexEntry decoder = nullptr);

// The whole output of `image` in `format`, written in memory by the tool's walk.
std::string outputOf(const BuiltImage& image, OutputFormat format,
                     const DecoderLibrary& decoder = DecoderLibrary{});

// The entry points of the decoder library at `path` (loaded for the rest of
// the run); null entries where it has none. Tests pass builtFile(REMTAB_DECODER).
DecoderLibrary decoderAt(const std::string& path);

#endif  // TESTING_REPORT_ROWS_H_
