// The burstlex command's input readers and rows driven by any bytes, and the checks made on
// what they give: each code well formed, each fault on a line of the input, each row a line of
// seven fields or a JSON object that parses.
#ifndef FUZZ_CAPTURE_CHECK_H_
#define FUZZ_CAPTURE_CHECK_H_

#include <cstddef>
#include <cstdint>
#include <string>

// Reads `data` as an input file of the command and makes the rows of every code, in the text
// form and in JSON. Answers what went wrong, or the empty text.
std::string captureFindings(const uint8_t* data, size_t size);

#endif  // FUZZ_CAPTURE_CHECK_H_
