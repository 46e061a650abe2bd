// Gathering codes by device and carrier, and writing them as lircd.conf remotes.
#include "report/lirc_remotes.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "report/columns.h"
#include "report/format_text.h"
#include "report/lirc_name.h"

namespace {

constexpr int32_t kDefaultGapUs = 100000;  // when no code ends in a space
constexpr int kValuesPerLine = 8;

const std::string& slotText(const ReportRow& row, Column column) {
  return row.slots[column].text;
}

// One press: the once part and one copy of the repeat part, the final space left out.
std::vector<int32_t> onePress(const CodeTiming& timing, int32_t* finalSpace) {
  std::vector<int32_t> press = timing.once;
  press.insert(press.end(), timing.repeat.begin(), timing.repeat.end());
  *finalSpace = 0;
  if (!press.empty() && press.size() % 2 == 0) {
    *finalSpace = press.back();
    press.pop_back();
  }
  // LIRC ends a raw code at a 0; a stored 0 becomes the shortest duration.
  for (int32_t& us : press) us = std::max<int32_t>(us, 1);
  return press;
}

// The codes of one device, in the order they came.
struct DeviceCodes {
  std::string name;  // the device name as stored
  std::vector<const LircCode*> codes;
};

std::vector<DeviceCodes> byDevice(const std::vector<LircCode>& codes) {
  std::vector<DeviceCodes> devices;
  std::map<std::pair<std::string, std::string>, size_t> index;
  for (const LircCode& code : codes) {
    const auto key = std::make_pair(code.top, code.device);
    auto found = index.find(key);
    if (found == index.end()) {
      found = index.emplace(key, devices.size()).first;
      devices.push_back(DeviceCodes{code.device, {}});
    }
    devices[found->second].codes.push_back(&code);
  }
  return devices;
}

// The carriers of a device, the most common first (the first to come among equals).
std::vector<int32_t> carriersOf(const DeviceCodes& device) {
  std::vector<int32_t> order;
  std::map<int32_t, int> count;
  for (const LircCode* code : device.codes) {
    if (count[code->timing.frequencyHz]++ == 0) order.push_back(code->timing.frequencyHz);
  }
  std::stable_sort(order.begin(), order.end(),
                   [&](int32_t a, int32_t b) { return count[a] > count[b]; });
  return order;
}

std::string buttonName(const LircCode& code) {
  std::string name = lircWord(code.key);
  if (name.empty()) name = lircWord(code.function);
  if (!code.sequence.empty()) name = (name.empty() ? "code" : name) + "_" + code.sequence;
  return name;
}

// The durations eight to a line, "%7d" each, a line written at a time.
void appendCodeLines(std::string& out, const std::vector<int32_t>& press) {
  constexpr char kIndent[] = "\n           ";
  constexpr size_t kValueRoom = 1 + 20;  // a blank and the longest number
  char line[sizeof kIndent + kValuesPerLine * kValueRoom];
  for (size_t first = 0; first < press.size(); first += kValuesPerLine) {
    std::memcpy(line, kIndent, sizeof kIndent - 1);
    char* end = line + sizeof kIndent - 1;
    for (size_t i = first; i < press.size() && i < first + kValuesPerLine; ++i) {
      if (i > first) *end++ = ' ';
      end = writeDecimal(end, press[i], 7);
    }
    out.append(line, static_cast<size_t>(end - line));
  }
  out += '\n';
}

void writeRemote(const std::string& name, int32_t frequency,
                 const std::vector<const LircCode*>& codes, ReportSink& sink) {
  // Room for the codes at once, as they usually come out: a name line, and for each duration a
  // field of seven and a blank, and its share of a line's indent of twelve.
  size_t room = 0;
  for (const LircCode* code : codes) {
    room += 64 + 10 * (code->timing.once.size() + code->timing.repeat.size());
  }
  std::string body;
  body.reserve(room);
  std::set<std::string> taken;
  int32_t gap = 0;
  for (const LircCode* code : codes) {
    int32_t finalSpace = 0;
    const std::vector<int32_t> press = onePress(code->timing, &finalSpace);
    if (press.empty()) continue;
    gap = std::max(gap, finalSpace);
    appendFormatted(body, "\n      name %s",
                    uniqueLircName(buttonName(*code), "code", &taken).c_str());
    appendCodeLines(body, press);
  }
  if (body.empty()) return;
  std::string head = "begin remote\n\n";
  appendFormatted(head, "  name       %s\n", name.c_str());
  head += "  flags      RAW_CODES\n  eps        30\n  aeps       100\n";
  if (frequency > 0) appendFormatted(head, "  frequency  %d\n", frequency);
  appendFormatted(head, "  gap        %d\n\n  begin raw_codes\n", gap > 0 ? gap : kDefaultGapUs);
  static const char kTail[] = "\n  end raw_codes\n\nend remote\n\n";
  appendText(sink, head.data(), head.size());
  appendText(sink, body.data(), body.size());
  appendText(sink, kTail, sizeof kTail - 1);
  flushIfFull(sink);
}

}  // namespace

void gatherLircCode(RowWriter& writer, const ReportRow& row, const CodeRecord& code) {
  if (!code.timed || code.serial == writer.lastSerial) return;
  writer.lirc.push_back(LircCode{slotText(row, Top), slotText(row, DevName), slotText(row, Key),
                                 slotText(row, Function), slotText(row, Sequence), code.timing});
}

void writeLircRemotes(const RowWriter& writer, ReportSink& sink) {
  static const char kHead[] =
      "# LIRC remotes written by remtab: one per device and carrier, raw codes in "
      "microseconds.\n\n";
  appendText(sink, kHead, sizeof kHead - 1);
  std::set<std::string> remoteNames;
  for (const DeviceCodes& device : byDevice(writer.lirc)) {
    const std::string word = lircWord(device.name);
    bool first = true;
    for (const int32_t frequency : carriersOf(device)) {
      std::vector<const LircCode*> codes;
      for (const LircCode* code : device.codes) {
        if (code->timing.frequencyHz == frequency) codes.push_back(code);
      }
      std::string name = word.empty() ? "device" : word;
      if (!first) name += frequency > 0 ? "_" + std::to_string(frequency) + "Hz" : "_no_carrier";
      writeRemote(uniqueLircName(name, "device", &remoteNames), frequency, codes, sink);
      first = false;
    }
  }
}
