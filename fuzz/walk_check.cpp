// The whole walk on an image in memory, and the properties of its report.
#include "fuzz/walk_check.h"

#include <algorithm>
#include <string_view>

#include "burstlex/burstlex.h"
#include "driver/run.h"

namespace {

constexpr std::string_view kHeader =
    "Protocol\tDevice\tSubDev\tOBC\tEFC\tMisc\tDecode\tUDB\tFunction\tSequence\tKey\tPanel\t"
    "DevName\tTop\tFreq\tOnce\tRept\n";
constexpr std::string_view kWalkLimit = "ERROR Walk limit reached\t";
constexpr int kTopField = 13;  // counted from 0

// Every step of the walk (a panel, a child entry, an action) writes at most
// 20 rows (the decodes of one learned code); a device adds at most one
// ERROR row per key list and one for a chain loop, a panel chain one more.
uint64_t rowBound(size_t imageLength) {
  const uint64_t steps = uint64_t{imageLength} + 1024 + 1;
  const uint64_t devices = 3 * (uint64_t{imageLength} + 1);
  return 20 * steps + devices * (15 + 2) + 1;
}

std::string_view fieldOf(std::string_view line, int index) {
  size_t from = 0;
  for (int i = 0; i < index; ++i) from = line.find('\t', from) + 1;
  return line.substr(from, line.find('\t', from) - from);
}

int listRank(std::string_view top) {
  if (top == "H") return 0;
  if (top.empty()) return 1;
  if (top == "M") return 2;
  return -1;
}

}  // namespace

std::string walkFindings(const uint8_t* data, size_t size) {
  if (size > UINT32_MAX) return "";
  const ConfigImage image{data, static_cast<uint32_t>(size)};
  std::string report;
  if (!writeReport(image, &Burstlex, nullptr, &report)) return "the report was not written";
  const std::string_view text(report);
  if (text.substr(0, kHeader.size()) != kHeader) return "the report does not begin with the header";
  if (text.back() != '\n') return "the report does not end with a line end";
  uint64_t rows = 0;
  int rank = 0;
  bool stopped = false;
  for (size_t at = kHeader.size(); at < text.size(); ++rows) {
    const size_t end = text.find('\n', at);
    const std::string_view line = text.substr(at, end - at);
    at = end + 1;
    const std::string where = "row " + std::to_string(rows + 1) + ": ";
    if (stopped) return where + "a row after the walk limit";
    if (std::count(line.begin(), line.end(), '\t') != 16) return where + "not seventeen fields";
    if (line.front() == '\t') return where + "an empty Protocol field";
    const int top = listRank(fieldOf(line, kTopField));
    if (top < rank) return where + "the Top field is out of list order";
    rank = top;
    stopped = line.substr(0, kWalkLimit.size()) == kWalkLimit;
  }
  if (rows > rowBound(size)) return std::to_string(rows) + " rows, more than the walk allows";
  return "";
}
