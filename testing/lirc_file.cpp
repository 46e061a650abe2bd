// Reading a lircd.conf of raw codes line by line.
#include "testing/lirc_file.h"

#include <cstdint>
#include <cstdlib>
#include <sstream>

namespace {

// Reads a lircd.conf text into remotes and their raw codes, for tests. readLircFile splits each
// line into words here and moves between three states; header lines fill the newest remote and
// code lines its newest code. The first line that does not fit its state ends the reading with an
// error.
std::vector<std::string> wordsOf(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// Accepts a whole word of decimal digits from 0 to INT32_MAX. A trailing character, as in "12x",
// or a negative value makes it fail.
bool readNumber(const std::string& word, int32_t* value) {
  char* end = nullptr;
  const long number = std::strtol(word.c_str(), &end, 10);
  if (word.empty() || *end != '\0' || number < 0 || number > INT32_MAX) return false;
  *value = static_cast<int32_t>(number);
  return true;
}

enum class Where { kOutside, kRemote, kCodes };

// One line inside a remote's header. False when it is none LIRC reads there.
bool readHeaderLine(const std::vector<std::string>& words, LircRemote* remote) {
  if (words.size() != 2) return false;
  if (words[0] == "name") {
    remote->name = words[1];
  } else if (words[0] == "flags") {
    remote->flags = words[1];
  } else if (words[0] == "frequency") {
    return readNumber(words[1], &remote->frequency);
  } else if (words[0] == "gap") {
    // eps and aeps are accepted but their values are neither checked nor stored.
    return readNumber(words[1], &remote->gap);
  } else if (words[0] != "eps" && words[0] != "aeps") {
    return false;
  }
  return true;
}

// A name line opens a new code; other lines add durations to the code opened last, so one code may
// span several lines. Durations before the first name fail.
bool readCodeLine(const std::vector<std::string>& words, LircRemote* remote) {
  if (words[0] == "name") {
    if (words.size() != 2) return false;
    remote->codes.push_back(LircRawCode{words[1], {}});
    return true;
  }
  if (remote->codes.empty()) return false;
  for (const std::string& word : words) {
    int32_t us = 0;
    if (!readNumber(word, &us)) return false;
    remote->codes.back().durations.push_back(us);
  }
  return true;
}

}  // namespace

// Appends to `remotes` without clearing it, and after a failure the remotes read so far remain
// there.
bool readLircFile(const std::string& text, std::vector<LircRemote>* remotes, std::string* error) {
  std::istringstream in(text);
  Where where = Where::kOutside;
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    const std::vector<std::string> words = wordsOf(line);
    if (words.empty() || words[0][0] == '#') continue;
    // Markers have exactly two words. Other lines leave this empty and so match no marker,
    // whatever the spacing between words.
    const std::string joined = words.size() == 2 ? words[0] + " " + words[1] : "";
    bool ok = true;
    if (where == Where::kOutside) {
      ok = joined == "begin remote";
      if (ok) remotes->emplace_back();
      where = Where::kRemote;
    } else if (where == Where::kRemote) {
      if (joined == "begin raw_codes") {
        where = Where::kCodes;
      } else if (joined == "end remote") {
        where = Where::kOutside;
      } else {
        ok = readHeaderLine(words, &remotes->back());
      }
    } else if (joined == "end raw_codes") {
      where = Where::kRemote;
    } else {
      ok = readCodeLine(words, &remotes->back());
    }
    if (!ok) {
      *error = "line " + std::to_string(number) + ": " + line;
      return false;
    }
  }
  // A text that stops before "end remote" has no wrong line to quote, so it gets its own message.
  if (where != Where::kOutside) *error = "the file ends inside a remote";
  return where == Where::kOutside;
}
