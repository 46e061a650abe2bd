// LIRC-safe and unique names.
#include "report/lirc_name.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "report/glyph_names.h"

namespace {

// Tests plain ASCII ranges, so the locale has no say and a byte such as 0xE9 is false, leaving
// lircWord to treat it as a symbol or a separator.
bool keptAsItIs(uint8_t b) {
  return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '_' ||
         b == '.' || b == '+' || b == '-';
}

// Adds nothing at the start or after another "_", so the " / " of "Vol+ / Vol-" leaves a single
// "_".
void appendSeparator(std::string& word) {
  if (!word.empty() && word.back() != '_') word += '_';
}

std::string lowerCase(const std::string& name) {
  std::string lower = name;
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

bool hasLetterOrDigit(const std::string& word) {
  return std::any_of(word.begin(), word.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

}  // namespace

const char* spelledOut(uint8_t b) {
  switch (b) {
    case '+':
      return "plus";
    case '-':
      return "minus";
    case '?':
      return "question";
    default:
      return nullptr;
  }
}

std::string lircWord(std::string_view text) {
  std::string word;
  for (const char c : text) {
    const uint8_t b = static_cast<uint8_t>(c);
    if (b == 0) break;
    const char* spelled = spelledOut(b);
    // In "+10" the word is still empty, so it gets "plus_" and then "10"; in "Vol+" the letters
    // come first and the sign is kept. A "?" after a letter is not a kept byte and ends as a
    // separator.
    if (spelled != nullptr && !hasLetterOrDigit(word)) {
      appendSeparator(word);
      word += spelled;
      word += '_';
    } else if (keptAsItIs(b)) {
      word += c;
    } else if (const char* symbol = keySymbolName(b)) {
      appendSeparator(word);
      word += symbol;
      word += '_';
    } else {
      appendSeparator(word);
    }
  }
  // A word begins with a letter or digit: "-x" would read as an option to LIRC's tools.
  size_t first = 0;
  while (first < word.size() && !std::isalnum(static_cast<unsigned char>(word[first]))) ++first;
  if (first == word.size()) return "";
  return word.substr(first, word.find_last_not_of('_') - first + 1);
}

std::string uniqueLircName(const std::string& name, const std::string& fallback,
                           std::set<std::string>* taken) {
  const std::string base = name.empty() ? fallback : name;
  std::string candidate = base;
  // The set holds lower-case forms while the caller gets its own spelling back: with "TV" taken,
  // "tv" becomes "tv_2".
  for (int n = 2; taken->count(lowerCase(candidate)) != 0; ++n) {
    candidate = base + "_" + std::to_string(n);
  }
  taken->insert(lowerCase(candidate));
  return candidate;
}
