// What holds for the report of any configuration image, however damaged.
#ifndef FUZZ_WALK_CHECK_H_
#define FUZZ_WALK_CHECK_H_

#include <cstddef>
#include <cstdint>
#include <string>

// Writes the report of the image held in `data` in memory, with the real
// decoder, and checks it: the header line first; every line seventeen
// fields, the first never empty; the top-level lists in the order H, empty,
// M; nothing after "ERROR Walk limit reached"; a row count bounded by the
// image's length. Then writes the JSON and the LIRC form the same way: one
// JSON line per report row, each a well-formed JSON object of valid UTF-8;
// LIRC remotes that open and close, with safe and unique names. Every JSON
// row valid against report/json_row.schema.json; every LIRC carrier and
// duration one a sender plays. Then every other format, each by its own
// rules: the CSV by RFC 4180, a record per row, no formula; the .ir file by
// its reader; every IR blaster packet read back; the C header's arrays of
// uint16_t. Answers what went wrong, or the empty text.
std::string walkFindings(const uint8_t* data, size_t size);

#endif  // FUZZ_WALK_CHECK_H_
