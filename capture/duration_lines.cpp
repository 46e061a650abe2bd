// Durations in µs, mark first, as microcontroller logs and other tools print them: one code a
// line, separated by blanks or commas, signs allowed; a line that ends in a comma goes on on
// the next line.
#include <string>

#include "capture/capture_forms.h"
#include "capture/number_words.h"

bool beginsDurations(std::string_view line) {
  const auto words = wordsOf(line);
  return !words.empty() && isDecimalWord(words[0]);
}

void readDurationsLine(CaptureReader& reader, std::string_view line, CaptureSink& sink) {
  if (line.empty() || line[0] == '#') {
    endCode(reader, kClosingSpaceUs, sink);
    return;
  }
  if (!reader.open) beginCode(reader, std::to_string(reader.line), reader.carrierHz);
  addDurationWords(reader, line, sink);
  if (line.back() != ',') endCode(reader, kClosingSpaceUs, sink);
}
