// The words of a capture's lines: durations in µs and the hex form's words.
#ifndef CAPTURE_NUMBER_WORDS_H_
#define CAPTURE_NUMBER_WORDS_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The words of `line`, split at blanks, tabs and commas.
std::vector<std::string_view> wordsOf(std::string_view line);

// Whether `word` is a decimal number, with or without a sign ("560", "+9000", "-4500").
bool isDecimalWord(std::string_view word);

// A duration word: a decimal number of µs from 1 to kLongestDurationUs, with or without a
// sign. The sign, when there is one, is '+' or '-' in `*sign`, else 0. The empty reason
// when it reads; otherwise why not.
std::string readDuration(std::string_view word, int32_t* us, char* sign);

// Whether `word` is a word of the hex form: exactly four hex digits.
bool isHexWord(std::string_view word);
uint16_t hexWordValue(std::string_view word);

// A field of a line: the words after `key` when the line begins with it (and a blank or the
// line's end follows), else false.
bool startsWithKey(std::string_view line, std::string_view key, std::string_view* rest);

// The line without blanks, tabs and a carriage return at either end.
std::string_view trimmed(std::string_view line);

#endif  // CAPTURE_NUMBER_WORDS_H_
