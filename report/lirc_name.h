// Names that LIRC reads: remote and button names are single words of letters,
// digits and "_.+-"; LIRC finds them regardless of case, so two names that
// differ in case only are one name.
#ifndef REPORT_LIRC_NAME_H_
#define REPORT_LIRC_NAME_H_

#include <cstdint>
#include <set>
#include <string>
#include <string_view>

// `text` (Windows-1252 bytes, up to its first zero byte) as such a word:
// letters, digits and "_.+-" stay, a key-symbol byte becomes its name
// ("Play"), every other run of bytes one "_"; the word begins with a letter
// or digit and does not end in "_". A "+", "-" or "?" before any letter or
// digit is spelled out, so that keys named "+", "-" and "?" keep a name of
// their own ("plus", "minus", "question", "plus_10"). Empty when nothing is
// left.
std::string lircWord(std::string_view text);

// The word for "+", "-" and "?" where a name cannot keep the sign; null for
// any other byte.
const char* spelledOut(uint8_t b);

// `name` (or `fallback` when empty), made unique among `taken` by "_2", "_3",
// ..., and taken.
std::string uniqueLircName(const std::string& name, const std::string& fallback,
                           std::set<std::string>* taken);

#endif  // REPORT_LIRC_NAME_H_
