// The three readers, each strict about its format.
#include "testing/export_readers.h"

#include <cstdlib>
#include <set>
#include <sstream>

namespace {

// Reads back CSV text, Flipper signal files and base64 Broadlink packets, stopping at the first
// departure from the expected form. Each reader clears its output, then either accepts the whole
// input or returns false with a message set through fail; what was read before a failure stays in
// the output. The Flipper reader collects the keys of one signal and lets checkSignal judge them
// once the next separator or the end is reached. The Broadlink reader first undoes the base64,
// then walks the durations inside the packet's stated length.
bool fail(std::string* error, const std::string& what) {
  *error = what;
  return false;
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    // A last line without a line feed still counts, while a final line feed adds no empty line.
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

bool readHexBytes(const std::string& text, uint32_t* value) {
  std::istringstream in(text);
  *value = 0;
  // The lowest byte comes first: "04 FB 00 00" gives 0x0000FB04. Lowercase digits are refused.
  for (int i = 0; i < 4; ++i) {
    std::string byte;
    if (!(in >> byte) || byte.size() != 2 ||
        byte.find_first_not_of("0123456789ABCDEF") != std::string::npos) {
      return false;
    }
    *value |= static_cast<uint32_t>(std::strtoul(byte.c_str(), nullptr, 16)) << (8 * i);
  }
  // A fifth token fails the read; trailing blanks do not.
  std::string rest;
  return !(in >> rest);
}

bool checkSignal(const FlipperSignal& s, const std::set<std::string>& keys, std::string* error) {
  const std::string where = "signal " + s.name + ": ";
  if (s.name.empty()) return fail(error, where + "no name");
  if (s.type == "parsed") {
    // Comparing whole sets refuses a missing key as well as one that belongs to the other type.
    if (keys != std::set<std::string>{"name", "type", "protocol", "address", "command"}) {
      return fail(error, where + "the keys of a parsed signal are wrong");
    }
    return true;
  }
  if (s.type != "raw") return fail(error, where + "type " + s.type);
  if (keys != std::set<std::string>{"name", "type", "frequency", "duty_cycle", "data"}) {
    return fail(error, where + "the keys of a raw signal are wrong");
  }
  if (s.frequency < 10000 || s.frequency > 56000) return fail(error, where + "carrier");
  // Compared as text, so "0.33" does not pass.
  if (s.dutyCycle != "0.330000") return fail(error, where + "duty cycle");
  if (s.data.empty() || s.data.size() > 1024) return fail(error, where + "durations");
  for (const int32_t us : s.data) {
    if (us <= 0) return fail(error, where + "a duration not positive");
  }
  return true;
}

int base64Digit(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

bool decodeBase64(const std::string& text, std::vector<uint8_t>* bytes) {
  if (text.size() % 4 != 0) return false;
  for (size_t i = 0; i < text.size(); i += 4) {
    uint32_t group = 0;
    int pad = 0;
    for (size_t k = 0; k < 4; ++k) {
      const char c = text[i + k];
      // Padding counts only in the last two places of the last group. Elsewhere '=' falls through
      // to base64Digit, which gives -1.
      if (c == '=' && i + 4 == text.size() && k >= 2) {
        ++pad;
        group <<= 6;
        continue;
      }
      const int digit = base64Digit(c);
      // The pad test refuses a digit after padding, as in "QQ=A".
      if (digit < 0 || pad > 0) return false;
      group = (group << 6) | static_cast<uint32_t>(digit);
    }
    // "JgA=" has digits 9, 32 and 0 and one pad, so the group is 0x260000 and two bytes come out,
    // 26 and 00.
    bytes->push_back(static_cast<uint8_t>(group >> 16));
    if (pad < 2) bytes->push_back(static_cast<uint8_t>(group >> 8));
    if (pad < 1) bytes->push_back(static_cast<uint8_t>(group));
  }
  return true;
}

}  // namespace

bool readCsv(const std::string& text, std::vector<std::vector<std::string>>* records,
             std::string* error) {
  records->clear();
  size_t at = 0;
  while (at < text.size()) {
    std::vector<std::string> record;
    while (true) {
      std::string field;
      if (at < text.size() && text[at] == '"') {
        ++at;
        while (true) {
          if (at >= text.size()) return fail(error, "a quoted field does not end");
          if (text[at] == '"') {
            // A doubled quote stands for one and the field goes on; a single quote closes it.
            if (at + 1 < text.size() && text[at + 1] == '"') {
              field += '"';
              at += 2;
              continue;
            }
            ++at;
            break;
          }
          field += text[at++];
        }
      } else {
        while (at < text.size() && text[at] != ',' && text[at] != '\r' && text[at] != '\n') {
          if (text[at] == '"') return fail(error, "a quote inside an unquoted field");
          field += text[at++];
        }
      }
      record.push_back(field);
      // A comma promises another field, so "a," before the line end gives two fields, the second
      // empty.
      if (at < text.size() && text[at] == ',') {
        ++at;
        continue;
      }
      // Text after a closing quote also fails here. At the end of the input, compare sees an empty
      // rest, which differs too.
      if (text.compare(at, 2, "\r\n") != 0) {
        return fail(error, "record " + std::to_string(records->size() + 1) + " ends without CR LF");
      }
      at += 2;
      break;
    }
    records->push_back(record);
  }
  return true;
}

bool readFlipperFile(const std::string& text, std::vector<FlipperSignal>* signals,
                     std::string* error) {
  signals->clear();
  if (text.find('\r') != std::string::npos) return fail(error, "a CR in the file");
  if (text.empty() || text.back() != '\n') return fail(error, "no line end at the end");
  const std::vector<std::string> lines = linesOf(text);
  if (lines.size() < 2 || lines[0] != "Filetype: IR signals file" || lines[1] != "Version: 1") {
    return fail(error, "not the header of an IR signals file");
  }
  std::set<std::string> keys;
  bool open = false;
  // Runs one step past the last line with a made-up "#", so that the last signal is checked like
  // the others.
  for (size_t i = 2; i <= lines.size(); ++i) {
    const bool end = i == lines.size();
    const std::string line = end ? "#" : lines[i];
    if (line == "#") {
      // Nothing is open at the first separator, so there is no signal to check yet.
      if (open && !checkSignal(signals->back(), keys, error)) return false;
      if (end) break;
      signals->emplace_back();
      keys.clear();
      open = true;
      continue;
    }
    if (line.rfind("# ", 0) == 0) continue;
    const size_t colon = line.find(": ");
    // A key before the first "#" has no signal to go to. Adding 1 turns the index into a line
    // number counted from 1.
    if (!open || colon == std::string::npos) return fail(error, "line " + std::to_string(i + 1));
    const std::string key = line.substr(0, colon), value = line.substr(colon + 2);
    if (!keys.insert(key).second) return fail(error, "key " + key + " twice");
    FlipperSignal& s = signals->back();
    if (key == "name") {
      s.name = value;
    } else if (key == "type") {
      s.type = value;
    } else if (key == "protocol") {
      s.protocol = value;
    } else if (key == "address" || key == "command") {
      if (!readHexBytes(value, key == "address" ? &s.address : &s.command)) {
        return fail(error, key + " is not four hex bytes: " + value);
      }
    } else if (key == "frequency") {
      // Text that is no number becomes 0, which checkSignal refuses for a raw signal.
      s.frequency = static_cast<int32_t>(std::strtol(value.c_str(), nullptr, 10));
    } else if (key == "duty_cycle") {
      s.dutyCycle = value;
    } else if (key == "data") {
      std::istringstream in(value);
      for (int32_t us; in >> us;) s.data.push_back(us);
      // Reading numbers to the end sets eof; a stray letter stops the loop before it.
      if (!in.eof()) return fail(error, "data that is no list of numbers");
    } else {
      return fail(error, "unknown key " + key);
    }
  }
  return true;
}

bool readBroadlinkPacket(const std::string& base64, std::vector<int32_t>* units,
                         std::string* error) {
  units->clear();
  std::vector<uint8_t> bytes;
  if (!decodeBase64(base64, &bytes)) return fail(error, "not base64");
  // The minimum covers four header and two end bytes, and refuses an empty packet, which the block
  // test alone would accept.
  if (bytes.size() < 6 || bytes.size() % 16 != 0) return fail(error, "not whole 16-byte blocks");
  if (bytes[0] != 0x26 || bytes[1] != 0) return fail(error, "not an IR packet sent once");
  // The length has its low byte first, unlike the long durations below, which have the high byte
  // first.
  const size_t length = bytes[2] | (size_t{bytes[3]} << 8);
  if (4 + length + 2 > bytes.size()) return fail(error, "a length past the packet");
  for (size_t at = 4; at < 4 + length;) {
    if (bytes[at] != 0) {
      units->push_back(bytes[at++]);
      continue;
    }
    // A zero byte opens a three-byte duration: 00 01 2C is 300 units. All three bytes must lie
    // within the stated length.
    if (at + 3 > 4 + length) return fail(error, "a long duration cut short");
    const int32_t value = (bytes[at + 1] << 8) | bytes[at + 2];
    // Values up to 255 fit the one-byte form, so the long form is refused for them.
    if (value < 256) return fail(error, "a long duration under 256 units");
    units->push_back(value);
    at += 3;
  }
  if (bytes[4 + length] != 0x0D || bytes[5 + length] != 0x05) return fail(error, "no 0D 05 end");
  for (size_t at = 6 + length; at < bytes.size(); ++at) {
    if (bytes[at] != 0) return fail(error, "padding that is not zero");
  }
  return true;
}
