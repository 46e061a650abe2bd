// The codes of a collection of real remotes' codes, a tab-separated table with a header line
// (gzip'd or not), and the decodes the decoder library gives each, called as the tool calls it
// for a learned code.
#ifndef BENCH_COLLECTION_CODES_H_
#define BENCH_COLLECTION_CODES_H_

#include <cstdint>
#include <string>
#include <vector>

// The lines of a table, each cut at its tabs; the header line first. False, with `error`
// set, when the file cannot be read.
bool readTable(const std::string& path, std::vector<std::vector<std::string>>* lines,
               std::string* error);

// A code's bursts as the decoder takes them: durations in µs, mark first, once part then
// repeat part, each ending in a space.
struct RowBursts {
  int32_t frequencyHz = 0;
  int32_t once = 0, repeat = 0;  // pairs
  std::vector<int32_t> durations;
  bool handed = true;  // false: the tool does not hand the code to the decoder (carrier word 0)
};

// One decode the library reported.
struct CodeDecode {
  std::string protocol;  // beginning with '?' for a generic reading
  int32_t device = -1, subdevice = -1;
  std::string misc;
};

// A code in the hex form (type, carrier word, once and repeat pair counts, then burst words
// in carrier periods) turned into durations as the tool turns a learned code's words. False
// for a text that is not of that form: a word that is not four hex digits, fewer than four
// words, a type other than 0000 and 0001.
bool burstsOfHexForm(const std::string& text, RowBursts* bursts);

// A raw capture (durations in µs, mark first, space-separated; an odd count ends with a mark)
// at `carrierHz`: every pair in the once part, a capture ending in a mark given a long space
// after it, as the signal's end is. False for a text that is not a list of positive numbers.
bool burstsOfCapture(const std::string& durations, const std::string& carrierHz, RowBursts* bursts);

// Every decode of the code, as the tool collects them: attempt after attempt, each from the
// context the previous decode left, until one reports no decode or twenty are in. A code
// not handed or of fewer than four pairs gets none.
std::vector<CodeDecode> decodesOf(const RowBursts& bursts);

#endif  // BENCH_COLLECTION_CODES_H_
