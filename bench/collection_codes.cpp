// Reading a collection's table and decoding its codes through the decoder library, with the
// tool's own conversion of a learned code's words and its own loop of decode attempts.
#include "bench/collection_codes.h"

#include <zlib.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "learned/burst_timing.h"
#include "learned/decoder_contract.h"

namespace {

constexpr int32_t kLeastPairs = 4;         // fewer pairs the tool never hands to the decoder
constexpr int32_t kCaptureEndUs = 100000;  // the space after a capture that ends in a mark

// Empty fields are kept, so a field's index is its column: n tabs give n + 1 fields, and an empty
// line gives one empty field. Carriage returns are dropped, so files with CRLF line ends read the
// same.
std::vector<std::string> cutAtTabs(const std::string& line) {
  std::vector<std::string> fields(1);
  for (char c : line) {
    if (c == '\t') {
      fields.emplace_back();
    } else if (c != '\r') {
      fields.back() += c;
    }
  }
  return fields;
}

// The whitespace-separated words of a text.
std::vector<std::string> wordsOf(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  // The added space ends the last word, which would otherwise never be stored.
  for (char c : text + ' ') {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  return words;
}

bool hexWord(const std::string& word, uint16_t* value) {
  if (word.size() != 4) return false;
  uint32_t v = 0;
  for (char c : word) {
    const char* digits = "0123456789ABCDEF0123456789abcdef";
    // strchr also finds the string's closing null, at offset 32, which would count as digit 0;
    // hence the test for '\0'. Both cases share one value through the remainder: 'b' is at offset
    // 27, and 27 % 16 is 11.
    const char* at = c != '\0' ? std::strchr(digits, c) : nullptr;
    if (at == nullptr) return false;
    v = v * 16 + static_cast<uint32_t>((at - digits) % 16);
  }
  *value = static_cast<uint16_t>(v);
  return true;
}

// A positive decimal number that an int32_t holds.
bool positiveNumber(const std::string& word, int32_t* value) {
  if (word.empty()) return false;
  int64_t v = 0;
  for (char c : word) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
    // Checked after each digit, so `v` cannot overflow its 64 bits however long the word is;
    // 2147483648 is the first value refused.
    if (v > INT32_MAX) return false;
  }
  *value = static_cast<int32_t>(v);
  // Zero is stored in `value` but still reported as false, so callers must go by the result.
  return v > 0;
}

}  // namespace

bool readTable(const std::string& path, std::vector<std::vector<std::string>>* lines,
               std::string* error) {
  // gzopen reads a file that is not gzip'd as it is.
  gzFile in = gzopen(path.c_str(), "rb");
  if (in == nullptr) {
    *error = path + ": " + std::strerror(errno);
    return false;
  }
  std::string text;
  char chunk[1 << 16];
  int got = 0;
  while ((got = gzread(in, chunk, sizeof chunk)) > 0) text.append(chunk, static_cast<size_t>(got));
  int status = Z_OK;
  const char* message = gzerror(in, &status);
  const bool damaged = got < 0 || (status != Z_OK && status != Z_BUF_ERROR);
  // The message belongs to the open gzFile, so it is copied before gzclose frees it.
  if (damaged) *error = path + ": " + message;
  gzclose(in);
  if (damaged) return false;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    // Empty lines are skipped, so an index in `lines` need not be the line's number in the file.
    // Rows are appended; what `lines` held before stays.
    if (end > start) lines->push_back(cutAtTabs(text.substr(start, end - start)));
    start = end + 1;
  }
  return true;
}

// Every word is checked before `bursts` is touched, so a refused text leaves it as it was. The
// burst words are then turned back into bytes, so that readBurstDurations does the conversion to
// µs.
bool burstsOfHexForm(const std::string& text, RowBursts* bursts) {
  const std::vector<std::string> words = wordsOf(text);
  if (words.size() < 4) return false;
  std::vector<uint16_t> values(words.size());
  for (size_t i = 0; i < words.size(); ++i) {
    if (!hexWord(words[i], &values[i])) return false;
  }
  const uint16_t type = values[0], carrier = values[1];
  if (type != kLearnedWithCarrier && type != kLearnedWithoutCarrier) return false;
  // The burst words as a configuration file holds them, big-endian; words missing at the end
  // read as 0, as they do in the tool.
  std::vector<uint8_t> bytes;
  for (size_t i = 4; i < values.size(); ++i) {
    bytes.push_back(static_cast<uint8_t>(values[i] >> 8));
    bytes.push_back(static_cast<uint8_t>(values[i] & 0xFF));
  }
  const ConfigImage image{bytes.data(), static_cast<uint32_t>(bytes.size())};
  const double period = carrierPeriodUs(carrier);
  bursts->handed = carrier != 0;
  bursts->frequencyHz =
      carrier != 0 ? static_cast<int32_t>(carrierFrequencyKhz(type, period) * 1000.0) : 0;
  bursts->once = values[2];
  bursts->repeat = values[3];
  // The size comes from the pair counts in the header, not from the words present: counts 0002 and
  // 0022 make 36 pairs, 72 durations, even if the text ends early.
  bursts->durations.resize(2 * (size_t{values[2]} + values[3]));
  readBurstDurations(image, 0, static_cast<uint32_t>(bursts->durations.size()), period,
                     bursts->durations.data());
  return true;
}

// On a bad word `bursts` is left with the durations read so far, so it is of use only after true.
// An empty text succeeds with no pairs, and decodesOf then returns nothing for it.
bool burstsOfCapture(const std::string& durations, const std::string& carrierHz,
                     RowBursts* bursts) {
  const std::vector<std::string> words = wordsOf(durations);
  bursts->durations.clear();
  for (const std::string& word : words) {
    int32_t value = 0;
    if (!positiveNumber(word, &value)) return false;
    bursts->durations.push_back(value);
  }
  // Five durations become six, which makes three whole pairs.
  if (bursts->durations.size() % 2 != 0) bursts->durations.push_back(kCaptureEndUs);
  int32_t hz = 0;
  // A carrier that is missing, zero or not a whole number becomes 0, and the capture is still
  // handed over.
  bursts->frequencyHz = positiveNumber(carrierHz, &hz) ? hz : 0;
  bursts->once = static_cast<int32_t>(bursts->durations.size() / 2);
  bursts->repeat = 0;
  bursts->handed = true;
  return true;
}

std::vector<CodeDecode> decodesOf(const RowBursts& bursts) {
  std::vector<CodeDecode> found;
  if (!bursts.handed || bursts.once + bursts.repeat < kLeastPairs) return found;
  // Holds a pointer into `bursts.durations`, not a copy, so the vector must stay unchanged until
  // collectDecodes returns.
  const CodeBursts handed{bursts.frequencyHz, bursts.once, bursts.repeat, bursts.durations.data()};
  DecodeResult decodes[kMaxDecodes];
  const size_t count = collectDecodes(&Burstlex, handed, decodes);
  for (size_t i = 0; i < count; ++i) {
    // The texts are copied into strings here, as the `decodes` array ends with this call.
    found.push_back(
        {decodes[i].protocol, decodes[i].device, decodes[i].subdevice, decodes[i].misc});
  }
  return found;
}
