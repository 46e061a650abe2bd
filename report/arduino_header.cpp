// Duration arrays of a C header.
#include "report/arduino_header.h"

#include <cstdint>
#include <set>

#include "report/format_text.h"
#include "report/lirc_name.h"

namespace {

// Turns the gathered codes into the text of a C header. For each code, writeArduinoHeader builds a
// name from the device and key words, gets one press from pressOf and asks arrayLength where the
// array must end. It then writes either a comment and an array, or a comment that says why there
// is none. The set of names taken lasts for the whole run, so two codes that come to the same word
// still get different arrays.
constexpr int32_t kLongestArrayValue = 0xFFFF;  // uint16_t
constexpr int kValuesPerLine = 12;

// What a decode says, in printable ASCII for a comment.
std::string decodeText(const ExportCode& code) {
  if (code.decodes.empty()) return "no decode";
  std::string text;
  for (const ExportDecode& decode : code.decodes) {
    if (!text.empty()) text += " + ";
    text += decode.protocol;
    if (decode.device >= 0) appendFormatted(text, " D=%d", decode.device);
    if (decode.subDev >= 0) appendFormatted(text, " S=%d", decode.subDev);
    if (decode.obc >= 0) appendFormatted(text, " F=%d", decode.obc);
    if (!decode.misc.empty()) text += " " + decode.misc;
  }
  for (char& c : text) {
    // Where char is signed, bytes from 0x80 up are negative and the first test catches them;
    // elsewhere the second does. A line feed left in would end the // comment and turn the rest of
    // the text into code.
    if (c < 0x20 || c > 0x7E) c = '?';
  }
  return text;
}

std::string carrierText(int32_t hz) {
  return hz > 0 ? formatted("%.1f kHz", hz / 1000.0) : std::string("no carrier");
}

// How many durations the array holds: up to the first space that a uint16_t cannot hold,
// which becomes the gap, or all but the final space. 0 when a mark is too long.
size_t arrayLength(const Press& press) {
  // Marks stand at even places and spaces at odd ones, so stopping at an odd i leaves a mark as
  // the last value. With 9000, 4500, 560, 70000, 9000, 2250, 560, 96000 the result is 3, and
  // durations[3], 70000, becomes the gap. The final space is not tested, as it never enters the
  // array.
  for (size_t i = 0; i + 1 < press.durations.size(); ++i) {
    if (press.durations[i] > kLongestArrayValue) return i % 2 == 1 ? i : 0;
  }
  // The press must hold at least one duration, or the unsigned subtraction wraps; the caller asks
  // only for playable presses.
  return press.durations.size() - 1;
}

void appendArray(std::string& out, const std::string& name, const std::vector<int32_t>& us,
                 size_t count) {
  out += "const uint16_t " + name + "[] = {";
  for (size_t i = 0; i < count; ++i) {
    out += i % kValuesPerLine == 0 ? "\n    " : " ";
    appendDecimal(out, us[i]);
    if (i + 1 < count) out += ',';
  }
  out += "\n};\n";
}

}  // namespace

std::string identifierWord(std::string_view text) {
  std::string word;
  for (const char c : lircWord(text)) {
    if (c >= 'a' && c <= 'z') {
      word += static_cast<char>(c - 'a' + 'A');
    } else if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
      word += c;
    } else if (const char* spelled = spelledOut(static_cast<uint8_t>(c))) {
      // The underscore goes in only where none stands yet, so a symbol after a space gives one,
      // not two. The one added behind the symbol parts it from what follows, and the final loop
      // drops it at the end of the word.
      if (!word.empty() && word.back() != '_') word += '_';
      for (const char* s = spelled; *s != '\0'; ++s) word += static_cast<char>(*s - 'a' + 'A');
      word += '_';
    } else if (!word.empty() && word.back() != '_') {
      word += '_';
    }
  }
  while (!word.empty() && word.back() == '_') word.pop_back();
  return word;
}

void writeArduinoHeader(const RowWriter& writer, ReportSink& sink) {
  static const char kHead[] =
      "// IR codes written by remtab: for each code the durations in microseconds of one\n"
      "// press, mark first, ending with its last mark; the comment gives the carrier and\n"
      "// the gap to leave after it.\n"
      "#pragma once\n"
      "#include <stdint.h>\n";
  appendText(sink, kHead, sizeof kHead - 1);
  std::set<std::string> taken;
  for (const ExportCode& code : writer.codes) {
    std::string device = identifierWord(code.device);
    if (device.empty()) device = "DEVICE";
    std::string wanted = device + "_" + codeName(code, identifierWord, "CODE");
    // A C identifier cannot begin with a digit: a device word 3D and a key POWER give IR_3D_POWER.
    if (wanted[0] >= '0' && wanted[0] <= '9') wanted = "IR_" + wanted;
    const Press press = pressOf(code, writer.renderDecode);
    const size_t length = press.playable ? arrayLength(press) : 0;
    std::string out = "\n";
    if (length == 0) {
      const std::string problem =
          press.playable ? "not exported: a mark over the 65535 us of uint16_t" : press.note;
      out += "// " + wanted + ": " + problem + "\n";
    } else {
      // The name is claimed only here, so a code that is left out uses up no name.
      const std::string name = uniqueLircName(wanted, "CODE", &taken);
      appendFormatted(out, "// %s, %s, then a gap of %d us", decodeText(code).c_str(),
                      carrierText(press.frequencyHz).c_str(), press.durations[length]);
      // The gap itself is not counted: with 8 durations and a length of 3, the 4 behind the gap
      // are reported.
      if (length + 1 < press.durations.size()) {
        appendFormatted(out, "; the %d durations after it (the repeat) are left out",
                        static_cast<int>(press.durations.size() - length - 1));
      }
      if (!press.note.empty()) out += "; " + press.note;
      out += "\n";
      appendArray(out, name, press.durations, length);
    }
    appendText(sink, out.data(), out.size());
    flushIfFull(sink);
  }
}
