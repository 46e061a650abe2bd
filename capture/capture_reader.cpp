// The capture reader: the form decided by the first line of content, then each line to the
// reader of that form; the code being read, shared by all of them.
#include "capture/capture_reader.h"

#include "capture/capture_forms.h"
#include "capture/number_words.h"

namespace {

// The first line of content decides the form, and readCaptureLine passes every line to the reader
// of that form. A code is built in reader.pending: beginCode clears it, addDuration and
// addDurationWords fill it, and endCode hands it to the sink. A fault marks the code as broken,
// which refuses further durations and makes endCode drop it, until the next beginCode lifts the
// mark. finishCaptures has to follow the last line, or a code still open is lost. The forms are
// tried in a fixed order and the first that fits wins.
InputForm formOf(std::string_view line) {
  if (beginsIrFile(line)) return InputForm::kIrFile;
  if (beginsLircConf(line)) return InputForm::kLircConf;
  if (beginsMode2(line)) return InputForm::kMode2;
  if (beginsHex(line)) return InputForm::kHex;
  if (beginsDurations(line)) return InputForm::kDurations;
  return InputForm::kNone;
}

bool isComment(std::string_view line) {
  return !line.empty() && line[0] == '#';
}

}  // namespace

CaptureReader captureReader(const std::string& inputName, int32_t carrierHz) {
  CaptureReader reader;
  reader.inputName = inputName;
  reader.carrierHz = carrierHz;
  return reader;
}

// An open code is overwritten without being handed on, so endCode has to come first.
void beginCode(CaptureReader& reader, const std::string& codeName, int32_t frequencyHz) {
  reader.pending.name = reader.inputName + ":" + codeName;
  reader.pending.words.clear();
  reader.pending.durations.clear();
  reader.pending.frequencyHz = frequencyHz;
  reader.pending.repeatPairs = 0;
  reader.open = true;
  reader.broken = false;
  reader.pendingLine = reader.line;
}

void faultAtLine(CaptureReader& reader, const std::string& reason, CaptureSink& sink) {
  reader.broken = true;
  sink.fault(InputFault{reader.line, reason});
}

bool addDuration(CaptureReader& reader, int32_t us, CaptureSink& sink) {
  // Silent, because the fault that broke the code has already been said.
  if (reader.broken) return false;
  if (reader.pending.durations.size() >= kMostCaptureDurations) {
    faultAtLine(reader,
                "a code of more than " + std::to_string(kMostCaptureDurations) + " durations",
                sink);
    return false;
  }
  reader.pending.durations.push_back(us);
  return true;
}

bool addDurationWords(CaptureReader& reader, std::string_view words, CaptureSink& sink) {
  for (const std::string_view word : wordsOf(words)) {
    int32_t us = 0;
    char sign = 0;
    const std::string reason = readDuration(word, &us, &sign);
    if (!reason.empty()) {
      faultAtLine(reader, reason, sink);
      return false;
    }
    // An even count so far means a mark comes next. In "+100 +200" the second word comes at count
    // 1, where a space is due, so its plus is a fault. A word without a sign leaves `sign` at 0
    // and passes either way.
    const bool markDue = reader.pending.durations.size() % 2 == 0;
    if ((sign == '+' && !markDue) || (sign == '-' && markDue)) {
      faultAtLine(reader,
                  std::string(word) + (markDue ? " where a mark" : " where a space") +
                      " is due: signs must alternate, mark (+) first",
                  sink);
      return false;
    }
    if (!addDuration(reader, us, sink)) return false;
  }
  return true;
}

void endCode(CaptureReader& reader, int32_t closingSpaceUs, CaptureSink& sink) {
  if (!reader.open) return;
  // Cleared before anything else, so a second call does nothing.
  reader.open = false;
  Capture& code = reader.pending;
  if (reader.broken || (code.durations.empty() && code.words.empty())) return;
  // An odd count ends in a mark: 900 450 560 gets the closing space as its fourth duration. A code
  // of the hex form has no durations here, and its count of 0 adds none.
  if (code.durations.size() % 2 == 1) code.durations.push_back(closingSpaceUs);
  sink.capture(code);
}

void readCaptureLine(CaptureReader& reader, std::string_view line, CaptureSink& sink) {
  // Blank lines and comments are counted too, so that faults and names give the line in the file.
  ++reader.line;
  const std::string_view text = trimmed(line);
  if (reader.form == InputForm::kUndecided) {
    if (text.empty() || isComment(text)) return;
    reader.form = formOf(text);
    // Said once: the form is now decided, and the switch below ignores all further lines.
    if (reader.form == InputForm::kNone) {
      sink.fault(InputFault{reader.line,
                            "no input form fits: neither the hex form, durations in µs, mode2 "
                            "output, an .ir file nor a lircd.conf"});
    }
  }
  // The hex form and durations may follow each other (a code rendered in both, say): each
  // code's first line tells which it is.
  const bool codeFirstLine = !reader.open && !text.empty() && !isComment(text);
  if (codeFirstLine && (reader.form == InputForm::kHex || reader.form == InputForm::kDurations)) {
    reader.form = beginsHex(text) ? InputForm::kHex : InputForm::kDurations;
  }
  switch (reader.form) {
    case InputForm::kHex:
      readHexLine(reader, text, sink);
      break;
    case InputForm::kDurations:
      readDurationsLine(reader, text, sink);
      break;
    case InputForm::kMode2:
      readMode2Line(reader, text, sink);
      break;
    case InputForm::kIrFile:
      readIrFileLine(reader, text, sink);
      break;
    case InputForm::kLircConf:
      readLircConfLine(reader, text, sink);
      break;
    case InputForm::kUndecided:
    case InputForm::kNone:
      break;
  }
}

void skipLongLine(CaptureReader& reader, size_t limit, CaptureSink& sink) {
  ++reader.line;
  sink.fault(InputFault{reader.line, "a line of more than " + std::to_string(limit) + " bytes"});
  // Only a code in progress is harmed; between codes there is nothing to drop.
  reader.broken = reader.open;
  reader.skippedLine = true;
}

void finishCaptures(CaptureReader& reader, CaptureSink& sink) {
  switch (reader.form) {
    case InputForm::kUndecided:
      // A line that was too long has had its own fault, and an input of nothing else needs no
      // second one.
      if (!reader.skippedLine) sink.fault(InputFault{0, "no capture in it"});
      return;
    case InputForm::kHex:
      finishHex(reader, sink);
      return;
    case InputForm::kIrFile:
      finishIrFile(reader, sink);
      return;
    case InputForm::kMode2:
      endCode(reader, kMode2CodeGapUs, sink);
      return;
    // Durations and lircd.conf end here; an input of no form has no open code, and endCode returns
    // at once.
    default:
      endCode(reader, kClosingSpaceUs, sink);
      return;
  }
}
