// Gathering codes and making one press of each.
#include "report/export_code.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <utility>

#include "report/columns.h"
#include "report/playable_timing.h"

namespace {

// A column that holds a decimal number, or -1.
int32_t numberIn(const Slot& slot) {
  // Nine digits at most keep the value within int32_t.
  if (!slot.set || slot.text.empty() || slot.text.size() > 9) return -1;
  for (const char c : slot.text) {
    if (c < '0' || c > '9') return -1;
  }
  return static_cast<int32_t>(std::strtol(slot.text.c_str(), nullptr, 10));
}

ExportDecode decodeOf(const ReportRow& row) {
  ExportDecode decode;
  decode.protocol = row.slots[Protocol].text;
  decode.device = numberIn(row.slots[Device]);
  decode.subDev = numberIn(row.slots[SubDev]);
  decode.obc = numberIn(row.slots[OBC]);
  decode.misc = row.slots[Misc].text;
  return decode;
}

// The repeat part is played after the once part, so its last duration ends the press; 0 means that
// there is no duration at all.
int32_t lastOf(const CodeTiming& timing) {
  if (!timing.repeat.empty()) return timing.repeat.back();
  return timing.once.empty() ? 0 : timing.once.back();
}

}  // namespace

void gatherCode(std::vector<ExportCode>& codes, uint32_t lastSerial, const ReportRow& row,
                const CodeRecord& code) {
  if (!code.timed) return;
  // Rows of one record must come one after another, as only the last serial is compared. Two rows
  // with the same serial give one code with two decodes; the caller keeps lastSerial up to date.
  if (codes.empty() || code.serial != lastSerial) {
    codes.push_back(ExportCode{row.slots[Top].text,
                               row.slots[DevName].text,
                               row.slots[Key].text,
                               row.slots[Function].text,
                               row.slots[Sequence].text,
                               code.timing,
                               {}});
  }
  if (code.interpreted) codes.back().decodes.push_back(decodeOf(row));
}

Press pressOf(const ExportCode& code, const DecodeRenderer& render) {
  const PlayableTiming checked = playableTiming(code.timing);
  Press press;
  press.note = checked.note;
  if (!checked.playable) return press;
  press.playable = true;
  press.frequencyHz = checked.timing.frequencyHz;
  press.durations = checked.timing.once;
  press.durations.insert(press.durations.end(), checked.timing.repeat.begin(),
                         checked.timing.repeat.end());
  CodeTiming frame;
  int32_t finalSpace = 0;
  // A renderer may be absent or may fail; then, as with a frame that has no durations, finalSpace
  // stays 0 and the press's own spaces decide below.
  if (!code.decodes.empty() && render && render(code.decodes.back(), press.frequencyHz, &frame)) {
    finalSpace = std::min(lastOf(frame), kLongestDurationUs);
  }
  if (finalSpace <= 0) {
    finalSpace = std::max(press.durations.back(), kShortestFinalSpaceUs);
    // Odd places are the spaces. For 9000, 4500, 560, 39000, 9000, 2250, 560, 5000 the final space
    // becomes 39000; if the longest space were 4500, it would be 10000.
    for (size_t i = 1; i < press.durations.size(); i += 2) {
      finalSpace = std::max(finalSpace, press.durations[i]);
    }
  }
  // Replaces the last duration instead of adding one, so marks and spaces keep their places; a
  // playable press must therefore end with a space.
  press.durations.back() = finalSpace;
  return press;
}

std::string codeName(const ExportCode& code, std::string (*word)(std::string_view),
                     const char* fallback) {
  std::string name = word(code.key);
  if (name.empty()) name = word(code.function);
  if (name.empty()) name = fallback;
  if (!code.sequence.empty()) name += "_" + code.sequence;
  return name;
}

std::vector<DeviceCodes> codesByDevice(const std::vector<ExportCode>& codes) {
  std::vector<DeviceCodes> devices;
  std::map<std::pair<std::string, std::string>, size_t> index;
  for (const ExportCode& code : codes) {
    // Two devices of one name under different top-level lists stay apart, so the same name can
    // come up twice in the result.
    const auto key = std::make_pair(code.top, code.device);
    auto found = index.find(key);
    if (found == index.end()) {
      // The map holds places in the vector, not pointers, because the vector may move its elements
      // as it grows.
      found = index.emplace(key, devices.size()).first;
      devices.push_back(DeviceCodes{code.device, {}});
    }
    // Points into the caller's vector, which must outlive the result and not change meanwhile.
    devices[found->second].codes.push_back(&code);
  }
  return devices;
}
