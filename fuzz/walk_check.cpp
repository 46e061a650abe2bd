// The whole walk on an image in memory, and the properties of its report.
#include "fuzz/walk_check.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <string_view>

#include "burstlex/burstlex.h"
#include "driver/run.h"
#include "testing/json_value.h"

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

// The report: header first, seventeen fields a row, lists in order, nothing
// after the walk limit, the rows bounded by the image's length.
std::string reportFindingsOf(const std::string& report, size_t size) {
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

std::vector<std::string_view> linesOf(std::string_view text) {
  std::vector<std::string_view> lines;
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

// One JSON object per report row, each a valid JSON text of valid UTF-8 whose
// "Protocol" is a text.
std::string jsonFindings(const std::string& json, uint64_t rows) {
  if (!json.empty() && json.back() != '\n') return "the JSON does not end with a line end";
  const std::vector<std::string_view> lines = linesOf(json);
  if (lines.size() != rows) {
    return std::to_string(lines.size()) + " JSON lines for " + std::to_string(rows) + " rows";
  }
  for (size_t i = 0; i < lines.size(); ++i) {
    JsonValue value;
    std::string error;
    const std::string where = "JSON line " + std::to_string(i + 1) + ": ";
    if (!parseJson(lines[i], &value, &error)) return where + error;
    const JsonValue* protocol = value.member("Protocol");
    if (value.type != JsonValue::Type::kObject || protocol == nullptr ||
        protocol->type != JsonValue::Type::kString) {
      return where + "not an object with a Protocol text";
    }
  }
  return "";
}

bool lircWordIsSafe(std::string_view word) {
  if (word.empty() || !std::isalnum(static_cast<unsigned char>(word[0]))) return false;
  return std::all_of(word.begin(), word.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '+' ||
           c == '-';
  });
}

std::string lowerCase(std::string word) {
  for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return word;
}

// Remotes and their code lists open and close in turn; every name is a
// LIRC-safe word, unique (regardless of case) among the remotes, and among the
// codes of its remote.
std::string lircFindings(const std::string& lirc) {
  std::set<std::string> remotes, codes;
  int depth = 0;  // 1 in a remote, 2 in its raw codes
  for (std::string_view line : linesOf(lirc)) {
    const size_t first = line.find_first_not_of(' ');
    if (first == std::string_view::npos || line[first] == '#') continue;
    line.remove_prefix(first);
    const int opens = line == "begin remote" ? 0 : line == "begin raw_codes" ? 1 : -1;
    const int closes = line == "end remote" ? 1 : line == "end raw_codes" ? 2 : -1;
    if (opens >= 0 || closes >= 0) {
      if ((opens >= 0 && depth != opens) || (closes >= 0 && depth != closes)) {
        return "remotes and code lists do not open and close in turn";
      }
      depth += opens >= 0 ? 1 : -1;
      codes.clear();
      continue;
    }
    if (line.substr(0, 5) != "name ") continue;
    const std::string word(line.substr(line.find_first_not_of(' ', 5)));
    if (!lircWordIsSafe(word)) return "a LIRC name that is no safe word: " + word;
    std::set<std::string>& names = depth == 2 ? codes : remotes;
    if (!names.insert(lowerCase(word)).second) return "a LIRC name twice: " + word;
  }
  return depth != 0 ? "a remote that does not end" : "";
}

}  // namespace

std::string walkFindings(const uint8_t* data, size_t size) {
  if (size > UINT32_MAX) return "";
  const ConfigImage image{data, static_cast<uint32_t>(size)};
  std::string report;
  if (!writeReport(image, &Burstlex, nullptr, &report)) return "the report was not written";
  const std::string reportFindings = reportFindingsOf(report, size);
  if (!reportFindings.empty()) return reportFindings;
  const DecoderLibrary decoder{&Burstlex, &BurstlexRender};
  std::string json, lirc;
  if (!writeOutput(image, decoder, OutputFormat::kJson, nullptr, &json)) return "no JSON written";
  if (!writeOutput(image, decoder, OutputFormat::kLirc, nullptr, &lirc)) return "no LIRC written";
  const uint64_t rows = static_cast<uint64_t>(std::count(report.begin(), report.end(), '\n')) - 1;
  const std::string findings = jsonFindings(json, rows);
  return findings.empty() ? lircFindings(lirc) : findings;
}
