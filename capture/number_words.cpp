// Splitting lines into words and reading durations and hex words.
#include "capture/number_words.h"

#include "capture/capture.h"

namespace {

// Cuts lines into words and turns words into numbers, working on views into the caller's text, so
// that text must outlive the words and rests handed out. Reading goes in two steps: isDecimalWord
// or isHexWord checks the form, then the digits are added up without a second check. readDuration
// does both itself, while hexWordValue leaves the check to its caller.
bool isSeparator(char c) {
  return c == ' ' || c == '\t' || c == ',' || c == '\r';
}

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

int hexDigitValue(char c) {
  if (isDigit(c)) return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// A word as a message quotes it: at most 24 characters.
std::string quoted(std::string_view word) {
  constexpr size_t kShown = 24;
  std::string text = "\"";
  text.append(word.substr(0, kShown));
  if (word.size() > kShown) text += "...";
  return text + "\"";
}

}  // namespace

std::vector<std::string_view> wordsOf(std::string_view line) {
  std::vector<std::string_view> words;
  size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && isSeparator(line[at])) ++at;
    const size_t start = at;
    while (at < line.size() && !isSeparator(line[at])) ++at;
    // A line that ends in separators leaves an empty last piece, which is dropped here; "560,,
    // 1200" gives two words.
    if (at > start) words.push_back(line.substr(start, at - start));
  }
  return words;
}

bool isDecimalWord(std::string_view word) {
  if (!word.empty() && (word[0] == '+' || word[0] == '-')) word.remove_prefix(1);
  if (word.empty()) return false;
  for (const char c : word) {
    if (!isDigit(c)) return false;
  }
  return true;
}

std::string readDuration(std::string_view word, int32_t* us, char* sign) {
  *sign = 0;
  if (!isDecimalWord(word)) return quoted(word) + " is no number";
  std::string_view digits = word;
  if (word[0] == '+' || word[0] == '-') {
    *sign = word[0];
    digits.remove_prefix(1);
  }
  int64_t value = 0;
  for (const char c : digits) {
    value = value * 10 + (c - '0');
    // Checked after each digit, so a word of any length stops here before `value` can overflow.
    if (value > kLongestDurationUs) {
      return "a duration over " + std::to_string(kLongestDurationUs) + " µs: " + quoted(word);
    }
  }
  if (value == 0) return "a duration of 0 µs";
  *us = static_cast<int32_t>(value);
  return "";
}

bool isHexWord(std::string_view word) {
  if (word.size() != 4) return false;
  for (const char c : word) {
    if (hexDigitValue(c) < 0) return false;
  }
  return true;
}

// Needs a word that isHexWord accepts: another character would add -1, and more than four digits
// lose their upper bits. "00AD" gives 10 * 16 + 13 = 173.
uint16_t hexWordValue(std::string_view word) {
  unsigned value = 0;
  for (const char c : word) value = value * 16 + static_cast<unsigned>(hexDigitValue(c));
  return static_cast<uint16_t>(value);
}

bool startsWithKey(std::string_view line, std::string_view key, std::string_view* rest) {
  if (line.substr(0, key.size()) != key) return false;
  // Keeps a longer word from passing as the key: with the key "code", "codes 1" is refused.
  if (line.size() > key.size() && !isBlank(line[key.size()])) return false;
  *rest = trimmed(line.substr(key.size()));
  return true;
}

std::string_view trimmed(std::string_view line) {
  while (!line.empty() && isBlank(line.front())) line.remove_prefix(1);
  while (!line.empty() && isBlank(line.back())) line.remove_suffix(1);
  return line;
}
