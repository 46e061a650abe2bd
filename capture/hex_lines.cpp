// The hex form: a learned code's words, four hex digits each: type (0000 with carrier, 0001
// without), carrier word, once count, repeat count, then two burst words a pair. A code begins
// on a line of its own and takes as many lines as its counts ask for.
#include <cstdio>
#include <string>
#include <vector>

#include "capture/capture_forms.h"
#include "capture/number_words.h"

namespace {

constexpr size_t kHeaderWords = 4;
constexpr uint16_t kMostPairsOfAPart = 0x3FF;  // the counts have ten bits

bool isLearnedType(std::string_view word) {
  return word == "0000" || word == "0001";
}

// The words the code's counts ask for; 0 while its header is not yet whole.
size_t wordsWanted(const Capture& code) {
  if (code.words.size() < kHeaderWords) return 0;
  return kHeaderWords + 2 * (size_t{code.words[2]} + code.words[3]);
}

std::string codeWhere(const CaptureReader& reader) {
  return "the code of line " + std::to_string(reader.pendingLine);
}

// The header in: its type and counts checked.
bool headerFits(CaptureReader& reader, CaptureSink& sink) {
  const Capture& code = reader.pending;
  if (code.words[0] > 1) {
    char type[8];
    std::snprintf(type, sizeof type, "%04X", code.words[0]);
    faultAtLine(reader,
                std::string("type ") + type +
                    " in the hex form: only learned codes (0000, 0001) hold burst timings",
                sink);
    return false;
  }
  if (code.words[2] > kMostPairsOfAPart || code.words[3] > kMostPairsOfAPart) {
    faultAtLine(reader, "a count over 1023 pairs in " + codeWhere(reader), sink);
    return false;
  }
  return true;
}

}  // namespace

bool beginsHex(std::string_view line) {
  const auto words = wordsOf(line);
  if (words.empty() || !isLearnedType(words[0])) return false;
  for (const std::string_view word : words) {
    if (!isHexWord(word)) return false;
  }
  return true;
}

void readHexLine(CaptureReader& reader, std::string_view line, CaptureSink& sink) {
  if (line.empty() || line[0] == '#') {
    if (reader.open && !reader.broken) {
      faultAtLine(reader, codeWhere(reader) + " ends before the words its counts ask for", sink);
    }
    reader.open = false;
    return;
  }
  // A line that begins with a type word begins a code (no burst word is 0000 or 0001); a code
  // with a fault in it is passed by up to there.
  const std::vector<std::string_view> words = wordsOf(line);
  if (words.empty()) return;  // separators alone
  if (reader.open && isLearnedType(words[0])) {
    if (!reader.broken) {
      faultAtLine(reader, codeWhere(reader) + " ends before the words its counts ask for", sink);
    }
    reader.open = false;
  }
  if (reader.open && reader.broken) return;
  if (!reader.open) beginCode(reader, std::to_string(reader.line), 0);
  Capture& code = reader.pending;
  for (const std::string_view word : words) {
    if (reader.broken) return;
    if (!isHexWord(word)) {
      faultAtLine(reader, "\"" + std::string(word.substr(0, 24)) + "\" is no word of the hex form",
                  sink);
      return;
    }
    if (code.words.size() == kHeaderWords && !headerFits(reader, sink)) return;
    const size_t wanted = wordsWanted(code);
    if (wanted != 0 && code.words.size() == wanted) {
      faultAtLine(reader, "more words than the counts of " + codeWhere(reader) + " ask for", sink);
      return;
    }
    code.words.push_back(hexWordValue(word));
  }
  if (code.words.size() == kHeaderWords && !headerFits(reader, sink)) return;
  if (code.words.size() == wordsWanted(code)) endCode(reader, 0, sink);
}

void finishHex(CaptureReader& reader, CaptureSink& sink) {
  if (reader.open && !reader.broken) {
    faultAtLine(reader, codeWhere(reader) + " ends before the words its counts ask for", sink);
  }
  reader.open = false;
}
