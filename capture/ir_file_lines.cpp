// A handheld IR tool's .ir file: "Filetype: IR signals file" (or its library file), then
// signals of "key: value" lines, each beginning with "name:", "#" lines between them. A raw
// signal ("type: raw") gives "frequency:" in Hz and "data:" the durations in µs, mark first;
// every raw signal is a code named by its name. Parsed signals hold no timing and are passed by.
#include <string>

#include "capture/capture_forms.h"
#include "capture/number_words.h"

namespace {

// The value of a "key: value" line whose key is `key`.
bool fieldOf(std::string_view line, std::string_view key, std::string_view* value) {
  if (line.size() <= key.size() || line.substr(0, key.size()) != key || line[key.size()] != ':') {
    return false;
  }
  *value = trimmed(line.substr(key.size() + 1));
  return true;
}

// The signal read so far ends: a raw one is handed on.
void endSignal(CaptureReader& reader, CaptureSink& sink) {
  if (!reader.open) return;
  if (reader.signalType != "raw") {
    reader.open = false;
    return;
  }
  if (!reader.broken && reader.pending.durations.empty()) {
    sink.fault(InputFault{reader.pendingLine, "the raw signal has no data"});
    reader.broken = true;
  }
  if (!reader.broken && !reader.hasFrequency) {
    sink.fault(InputFault{reader.pendingLine, "the raw signal has no frequency"});
    reader.broken = true;
  }
  endCode(reader, kClosingSpaceUs, sink);
}

void readFrequency(CaptureReader& reader, std::string_view value, CaptureSink& sink) {
  int32_t hz = 0;
  char sign = 0;
  if (value == "0") {
    hz = 0;
  } else if (!readDuration(value, &hz, &sign).empty() || sign != 0) {
    faultAtLine(reader, "\"" + std::string(value.substr(0, 24)) + "\" is no frequency", sink);
    return;
  }
  reader.pending.frequencyHz = hz;
  reader.hasFrequency = true;
}

}  // namespace

bool beginsIrFile(std::string_view line) {
  std::string_view value;
  return fieldOf(line, "Filetype", &value) && value.substr(0, 3) == "IR ";
}

void readIrFileLine(CaptureReader& reader, std::string_view line, CaptureSink& sink) {
  std::string_view value;
  if (line.empty() || line[0] == '#') return;
  if (fieldOf(line, "name", &value)) {
    endSignal(reader, sink);
    beginCode(reader, std::string(value), 0);
    reader.signalType.clear();
    reader.hasFrequency = false;
    return;
  }
  if (!reader.open) return;  // the file's own lines: Filetype, Version
  if (fieldOf(line, "type", &value)) {
    reader.signalType = std::string(value);
  } else if (fieldOf(line, "frequency", &value)) {
    readFrequency(reader, value, sink);
  } else if (fieldOf(line, "data", &value) && reader.signalType == "raw") {
    addDurationWords(reader, value, sink);
  }
}

void finishIrFile(CaptureReader& reader, CaptureSink& sink) {
  endSignal(reader, sink);
}
