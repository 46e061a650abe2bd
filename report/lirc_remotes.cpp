// Grouping codes by device and carrier, and writing them as lircd.conf remotes.
#include "report/lirc_remotes.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "report/columns.h"
#include "report/format_text.h"
#include "report/lirc_name.h"

namespace {

constexpr int kValuesPerLine = 8;
constexpr int64_t kCarrierSpreadParts = 20;  // carriers within 1/20 (5%) of a remote's own are its

// A code as one remote holds it.
struct LircPress {
  std::string name;  // the button name, before it is made unique
  Press press;
};

bool near(int32_t hz, int32_t centre) {
  return kCarrierSpreadParts * std::abs(int64_t{hz} - centre) <= centre;
}

std::vector<size_t> within(const std::vector<int32_t>& carriers, const std::vector<size_t>& left,
                           int32_t centre) {
  std::vector<size_t> members;
  for (const size_t i : left) {
    if (near(carriers[i], centre)) members.push_back(i);
  }
  return members;
}

// The median of the sorted values [first, last].
int32_t medianOf(const std::vector<int32_t>& sorted, size_t first, size_t last) {
  const size_t middle = first + (last - first) / 2;
  if ((last - first) % 2 == 0) return sorted[middle];
  return static_cast<int32_t>((int64_t{sorted[middle]} + sorted[middle + 1] + 1) / 2);
}

// The next group of the codes `left` (all with a carrier): the most carriers that lie
// within the spread of their own median, the lowest such run among equals. Such a run is
// one stretch of the carriers in order, some 10% wide at most: runs up to 15% are tried.
CarrierGroup nextGroup(const std::vector<int32_t>& carriers, const std::vector<size_t>& left) {
  std::vector<int32_t> sorted;
  for (const size_t i : left) sorted.push_back(carriers[i]);
  std::sort(sorted.begin(), sorted.end());
  size_t most = 0;
  int32_t centre = sorted.front();
  for (size_t first = 0; first < sorted.size(); ++first) {
    for (size_t last = first; last < sorted.size(); ++last) {
      if (kCarrierSpreadParts * (int64_t{sorted[last]} - sorted[first]) > 3 * sorted[first]) {
        break;
      }
      const int32_t median = medianOf(sorted, first, last);
      if (last - first + 1 > most && near(sorted[first], median) && near(sorted[last], median)) {
        most = last - first + 1;
        centre = median;
      }
    }
  }
  return CarrierGroup{centre, within(carriers, left, centre)};
}

// The durations eight to a line, "%7d" each, a line written at a time.
void appendCodeLines(std::string& out, const std::vector<int32_t>& durations, size_t count) {
  constexpr char kIndent[] = "\n           ";
  constexpr size_t kValueRoom = 1 + 20;  // a blank and the longest number
  char line[sizeof kIndent + kValuesPerLine * kValueRoom];
  for (size_t first = 0; first < count; first += kValuesPerLine) {
    std::memcpy(line, kIndent, sizeof kIndent - 1);
    char* end = line + sizeof kIndent - 1;
    for (size_t i = first; i < count && i < first + kValuesPerLine; ++i) {
      if (i > first) *end++ = ' ';
      end = writeDecimal(end, durations[i], 7);
    }
    out.append(line, static_cast<size_t>(end - line));
  }
  out += '\n';
}

void writeRemote(const std::string& name, int32_t frequency,
                 const std::vector<const LircPress*>& codes, ReportSink& sink) {
  // Room for the codes at once, as they usually come out: a name line, and for each duration a
  // field of seven and a blank, and its share of a line's indent of twelve.
  size_t room = 0;
  for (const LircPress* code : codes) room += 64 + 10 * code->press.durations.size();
  std::string body;
  body.reserve(room);
  std::set<std::string> taken;
  int32_t gap = 0;
  for (const LircPress* code : codes) {
    const std::vector<int32_t>& durations = code->press.durations;
    gap = std::max(gap, durations.back());
    appendFormatted(body, "\n      name %s", uniqueLircName(code->name, "code", &taken).c_str());
    appendCodeLines(body, durations, durations.size() - 1);  // the final space is the gap
  }
  std::string head = "begin remote\n\n";
  appendFormatted(head, "  name       %s\n", name.c_str());
  head += "  flags      RAW_CODES\n  eps        30\n  aeps       100\n";
  if (frequency > 0) appendFormatted(head, "  frequency  %d\n", frequency);
  appendFormatted(head, "  gap        %d\n\n  begin raw_codes\n", gap);
  static const char kTail[] = "\n  end raw_codes\n\nend remote\n\n";
  appendText(sink, head.data(), head.size());
  appendText(sink, body.data(), body.size());
  appendText(sink, kTail, sizeof kTail - 1);
  flushIfFull(sink);
}

// A comment line for each note of the device's codes; the codes that are played, in order.
std::vector<LircPress> playedCodes(const RowWriter& writer, const DeviceCodes& device,
                                   const std::string& deviceWord, ReportSink& sink) {
  std::vector<LircPress> played;
  for (const ExportCode* code : device.codes) {
    LircPress entry{codeName(*code, lircWord), pressOf(*code, writer.renderDecode)};
    if (!entry.press.note.empty()) {
      const std::string line =
          "# " + deviceWord + " " + entry.name + ": " + entry.press.note + "\n";
      appendText(sink, line.data(), line.size());
    }
    if (entry.press.playable) played.push_back(std::move(entry));
  }
  return played;
}

}  // namespace

std::vector<CarrierGroup> carrierGroups(const std::vector<int32_t>& carriers) {
  std::vector<CarrierGroup> groups;
  CarrierGroup none;
  std::vector<size_t> left;
  for (size_t i = 0; i < carriers.size(); ++i) (carriers[i] > 0 ? left : none.members).push_back(i);
  while (!left.empty()) {
    groups.push_back(nextGroup(carriers, left));
    const std::vector<size_t>& taken = groups.back().members;
    std::vector<size_t> rest;
    std::set_difference(left.begin(), left.end(), taken.begin(), taken.end(),
                        std::back_inserter(rest));
    left = std::move(rest);
  }
  if (!none.members.empty()) groups.push_back(none);
  std::stable_sort(groups.begin(), groups.end(), [](const CarrierGroup& a, const CarrierGroup& b) {
    if (a.members.size() != b.members.size()) return a.members.size() > b.members.size();
    return a.members.front() < b.members.front();
  });
  return groups;
}

void writeLircRemotes(const RowWriter& writer, ReportSink& sink) {
  static const char kHead[] =
      "# LIRC remotes written by remtab: one per device and carrier, raw codes in "
      "microseconds.\n\n";
  appendText(sink, kHead, sizeof kHead - 1);
  std::set<std::string> remoteNames;
  for (const DeviceCodes& device : codesByDevice(writer.codes)) {
    const std::string word = lircWord(device.name);
    const std::string base = word.empty() ? "device" : word;
    const std::vector<LircPress> played = playedCodes(writer, device, base, sink);
    std::vector<int32_t> carriers;
    for (const LircPress& code : played) carriers.push_back(code.press.frequencyHz);
    bool first = true;
    for (const CarrierGroup& group : carrierGroups(carriers)) {
      std::vector<const LircPress*> codes;
      for (const size_t i : group.members) codes.push_back(&played[i]);
      std::string name = base;
      if (!first) {
        name +=
            group.frequencyHz > 0 ? "_" + std::to_string(group.frequencyHz) + "Hz" : "_no_carrier";
      }
      writeRemote(uniqueLircName(name, "device", &remoteNames), group.frequencyHz, codes, sink);
      first = false;
    }
  }
}
