// The scripted decoder's answers, its record of calls, and their text forms.
#include "testing/decoders/decoder_script.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "burstlex/burstlex.h"

namespace {

// Plays scripted answers back to a decoder's caller and turns answers and calls into lines of text
// and back. answerCall records the arguments and the record as it found it, then overwrites the
// caller's values with the answer whose index is the number of calls recorded before. answersText
// and parseAnswers mirror each other field by field, as do callLine and parseCalls, so a change of
// order or field count on one side must be made on the other and in the field constants below.
constexpr size_t kTextBytes = BURSTLEX_TEXT_BYTES;  // each text buffer of the call contract
constexpr size_t kAnswerFields = 12;
constexpr size_t kCallFields = 7;

// Copies as much of `text` as the buffer holds; the terminator only if it fits.
void fillBuffer(char* buffer, const std::string& text) {
  const size_t length = text.size() < kTextBytes ? text.size() : kTextBytes;
  std::memcpy(buffer, text.data(), length);
  if (length < kTextBytes) buffer[length] = '\0';
}

// The text in a buffer, up to its terminator or its end.
std::string bounded(const char* buffer) {
  // The search is bounded because fillBuffer leaves a full buffer without a terminator, where
  // strlen would run on.
  const void* end = std::memchr(buffer, '\0', kTextBytes);
  return std::string(buffer, end != nullptr ? static_cast<const char*>(end) : buffer + kTextBytes);
}

std::string presetsOf(const int32_t* device, const int32_t* subdevice, const int32_t* obc,
                      const int32_t* hex, const char* protocol, const char* misc,
                      const char* error) {
  // Seven values of at most 11 characters, six spaces and the terminator need 84 bytes.
  char numbers[96];
  std::snprintf(numbers, sizeof numbers, "%d %d %d %d %d %d %d", *device, *subdevice, *obc, hex[0],
                hex[1], hex[2], hex[3]);
  return std::string(numbers) + " [" + bounded(protocol) + "] [" + bounded(misc) + "] [" +
         bounded(error) + "]";
}

std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    const size_t end = text.find(separator, start);
    // For the last part end is npos, and npos - start is still at least what remains, so substr
    // takes the rest. Empty parts are kept: two adjacent separators give an empty part between
    // them, and an empty text gives one empty part.
    parts.push_back(text.substr(start, end - start));
    if (end == std::string::npos) return parts;
    start = end + 1;
  }
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> result = split(text, '\n');
  // The line feed that ends the last line leaves one empty part behind it, which is dropped. Empty
  // lines further up stay and fail the parsers' field count.
  if (!result.empty() && result.back().empty()) result.pop_back();
  return result;
}

int32_t number(const std::string& text) {
  // Text that does not start with a number gives 0.
  return static_cast<int32_t>(std::strtol(text.c_str(), nullptr, 10));
}

std::string numbers(const int32_t* values, size_t count, char separator) {
  std::string text;
  for (size_t i = 0; i < count; ++i) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", values[i]);
    if (i > 0) text += separator;
    text += digits;
  }
  return text;
}

}  // namespace

void answerCall(DecoderScript& script, int32_t* context, const int32_t* durations,
                int32_t frequencyHz, int32_t once, int32_t repeat, char* protocol, int32_t* device,
                int32_t* subdevice, int32_t* obc, int32_t* hex, char* misc, char* error) {
  DecoderCall call;
  call.context[0] = context[0];
  call.context[1] = context[1];
  call.frequencyHz = frequencyHz;
  call.once = once;
  call.repeat = repeat;
  // The counts are in pairs: once 2 and repeat 1 copy six durations. A negative count leaves the
  // list empty.
  if (once >= 0 && repeat >= 0) call.durations.assign(durations, durations + 2 * (once + repeat));
  // Must come before the answer is filled in, or the presets would show the answer instead of what
  // the caller passed.
  call.presets = presetsOf(device, subdevice, obc, hex, protocol, misc, error);
  // Read before the push, so the first call gets answer 0.
  const size_t attempt = script.calls.size();
  script.calls.push_back(call);
  if (attempt >= script.answers.size()) return;

  const ScriptedAnswer& answer = script.answers[attempt];
  fillBuffer(protocol, answer.protocol);
  *device = answer.device;
  *subdevice = answer.subdevice;
  *obc = answer.obc;
  for (int i = 0; i < 4; ++i) hex[i] = answer.hex[i];
  fillBuffer(misc, answer.misc);
  fillBuffer(error, answer.error);
  context[0] = answer.context[0];
  context[1] = answer.context[1];
}

std::string answersText(const std::vector<ScriptedAnswer>& answers) {
  std::string text;
  for (const ScriptedAnswer& a : answers) {
    const int32_t values[] = {a.device, a.subdevice, a.obc, a.hex[0], a.hex[1], a.hex[2], a.hex[3]};
    // One protocol, seven numbers, two texts and two context values make the twelve fields of
    // kAnswerFields.
    text += a.protocol + '\t' + numbers(values, 7, '\t') + '\t' + a.misc + '\t' + a.error + '\t' +
            numbers(a.context, 2, '\t') + '\n';
  }
  return text;
}

std::vector<ScriptedAnswer> parseAnswers(const std::string& text) {
  std::vector<ScriptedAnswer> answers;
  for (const std::string& line : lines(text)) {
    const std::vector<std::string> f = split(line, '\t');
    // A skipped line takes no place in the list, so the answers after it move up one attempt.
    if (f.size() != kAnswerFields) continue;
    ScriptedAnswer a;
    a.protocol = f[0];
    a.device = number(f[1]);
    a.subdevice = number(f[2]);
    a.obc = number(f[3]);
    for (int i = 0; i < 4; ++i) a.hex[i] = number(f[4 + i]);
    a.misc = f[8];
    a.error = f[9];
    a.context[0] = number(f[10]);
    a.context[1] = number(f[11]);
    answers.push_back(a);
  }
  return answers;
}

std::string callLine(const DecoderCall& call) {
  const int32_t values[] = {call.context[0], call.context[1], call.frequencyHz, call.once,
                            call.repeat};
  // The durations are joined with spaces so that they stay one field, the seventh, however many
  // there are.
  return numbers(values, 5, '\t') + '\t' + call.presets + '\t' +
         numbers(call.durations.data(), call.durations.size(), ' ') + '\n';
}

std::vector<DecoderCall> parseCalls(const std::string& text) {
  std::vector<DecoderCall> calls;
  for (const std::string& line : lines(text)) {
    const std::vector<std::string> f = split(line, '\t');
    if (f.size() != kCallFields) continue;
    DecoderCall call;
    call.context[0] = number(f[0]);
    call.context[1] = number(f[1]);
    call.frequencyHz = number(f[2]);
    call.once = number(f[3]);
    call.repeat = number(f[4]);
    call.presets = f[5];
    // Splitting an empty field would give one empty part, which number() would turn into a
    // duration of 0.
    if (!f[6].empty()) {
      for (const std::string& value : split(f[6], ' ')) call.durations.push_back(number(value));
    }
    calls.push_back(call);
  }
  return calls;
}
