// A reader of the lircd.conf files the tool writes, for tests: the remotes with
// their header values and raw codes, in the order of the file.
#ifndef TESTING_LIRC_FILE_H_
#define TESTING_LIRC_FILE_H_

#include <cstdint>
#include <string>
#include <vector>

struct LircRawCode {
  std::string name;
  std::vector<int32_t> durations;  // µs, pulse first
};

struct LircRemote {
  std::string name;
  std::string flags;
  int32_t frequency = 0;  // 0: no frequency line
  int32_t gap = 0;
  std::vector<LircRawCode> codes;
};

// Reads `text`: comments and blank lines aside, "begin remote" ... "end
// remote" blocks of "key value" lines and one "begin raw_codes" ... "end
// raw_codes" list of "name WORD" followed by lines of durations. False, with
// the line that is wrong in `error`, for anything else.
bool readLircFile(const std::string& text, std::vector<LircRemote>* remotes, std::string* error);

#endif  // TESTING_LIRC_FILE_H_
