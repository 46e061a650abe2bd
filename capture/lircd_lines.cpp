// A lircd.conf: "begin remote" ... "end remote" blocks; of each, its "name", "frequency" (Hz)
// and "gap" (µs), and the codes of its "begin raw_codes" ... "end raw_codes": "name KEY" and
// then the durations in µs, mark first, over as many lines as they take. A raw code ends in a
// mark; the remote's gap is the space after it. Each code is named REMOTE/KEY.
#include <string>

#include "capture/capture_forms.h"
#include "capture/number_words.h"

namespace {

// The first word of `rest` as a positive number of at most kLongestDurationUs; -1 if none.
int32_t numberOf(std::string_view rest) {
  const auto words = wordsOf(rest);
  int32_t value = 0;
  char sign = 0;
  if (words.empty() || !readDuration(words[0], &value, &sign).empty() || sign != 0) return -1;
  return value;
}

int32_t remoteFrequency(const CaptureReader& reader) {
  return reader.remoteFrequency >= 0 ? reader.remoteFrequency : reader.carrierHz;
}

void endRawCode(CaptureReader& reader, CaptureSink& sink) {
  endCode(reader, reader.remoteGap > 0 ? reader.remoteGap : kClosingSpaceUs, sink);
}

// A line of the remote outside its raw codes.
void readRemoteLine(CaptureReader& reader, std::string_view line, CaptureSink& sink) {
  std::string_view rest;
  if (startsWithKey(line, "name", &rest)) {
    reader.remote = std::string(rest);
  } else if (startsWithKey(line, "frequency", &rest)) {
    reader.remoteFrequency = rest == "0" ? 0 : numberOf(rest);
    if (reader.remoteFrequency < 0) faultAtLine(reader, "the frequency is no number", sink);
  } else if (startsWithKey(line, "gap", &rest)) {
    reader.remoteGap = numberOf(rest) > 0 ? numberOf(rest) : 0;
  } else if (line == "begin raw_codes") {
    reader.inRawCodes = true;
  } else if (line == "begin codes") {
    faultAtLine(reader, "remote " + reader.remote + " holds codes of bits, not raw codes: not read",
                sink);
  } else if (line == "end remote") {
    reader.inRemote = false;
  }
}

void readRawCodeLine(CaptureReader& reader, std::string_view line, CaptureSink& sink) {
  std::string_view rest;
  if (startsWithKey(line, "name", &rest)) {
    endRawCode(reader, sink);
    beginCode(reader, reader.remote + "/" + std::string(rest), remoteFrequency(reader));
  } else if (line == "end raw_codes") {
    endRawCode(reader, sink);
    reader.inRawCodes = false;
  } else if (reader.open) {
    addDurationWords(reader, line, sink);
  } else {
    faultAtLine(reader, "durations before the first name of the raw codes", sink);
  }
}

}  // namespace

bool beginsLircConf(std::string_view line) {
  return line.substr(0, 12) == "begin remote" || line.substr(0, 7) == "include";
}

void readLircConfLine(CaptureReader& reader, std::string_view line, CaptureSink& sink) {
  const size_t comment = line.find('#');
  if (comment != std::string_view::npos) line = trimmed(line.substr(0, comment));
  if (line.empty()) return;
  if (reader.inRawCodes) {
    readRawCodeLine(reader, line, sink);
  } else if (reader.inRemote) {
    readRemoteLine(reader, line, sink);
  } else if (line.substr(0, 12) == "begin remote") {
    reader.inRemote = true;
    reader.remote.clear();
    reader.remoteFrequency = -1;
    reader.remoteGap = 0;
  }
}
