// Function-code numbering: the EFC form of a function number, the text of the EFC column.
// Below both of its users: the predefined-code rules and the rows of learned-code decodes.
#ifndef REPORT_FUNCTION_CODE_H_
#define REPORT_FUNCTION_CODE_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The fixed transform of a prepared value into an EFC number 0..255. Defined
// for every x >= 0; a value above 255 is not reduced to its low byte first
// (efc(256) is 10, efc(0) is 18). On 0..255 it is a permutation.
int efc(int64_t x);

// Bit i of v (0..255) becomes bit 7 - i.
int reverseByte(int v);

// NEC and Pioneer: the EFC of a function byte 0..255 whose complement test passed.
int necEfc(int obc);

// Thomson: the two EFC values of a function number 0..63, with t (0 or 1) the
// device number's bit of weight 32. Written "%03d_%03d".
std::array<int, 2> thomsonEfc(int obc, int t);

// RECS80: the EFC of a function number 0..63.
int recs80Efc(int obc);

// Each value as three decimal digits ("%03d"), in order, joined by "_":
// {18} gives "018", {44, 1} gives "044_001".
std::string efcText(const std::vector<int>& values);

// The same appended to `text`, for `count` values.
void appendEfcText(std::string& text, const int* values, size_t count);

#endif  // REPORT_FUNCTION_CODE_H_
