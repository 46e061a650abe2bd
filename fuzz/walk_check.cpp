// The whole walk on an image in memory, and the properties of its report.
#include "fuzz/walk_check.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string_view>

#include "burstlex/burstlex.h"
#include "driver/run.h"
#include "report/playable_timing.h"
#include "testing/export_readers.h"
#include "testing/json_schema.h"
#include "testing/json_value.h"
#include "testing/lirc_file.h"

namespace {

// Renders one in-memory image in every output format and returns the first broken property as
// text, where an empty string means that nothing was found. walkFindings drives it: the
// tab-separated report is checked first, because its line count becomes the row count that the
// JSON and CSV checks compare against. JSON and LIRC follow, then exportFindings writes and reads
// back the remaining four formats. The helpers share no mutable state; each takes the finished
// text and stops at its first finding. Only the row schema is kept between calls.
constexpr std::string_view kHeader =
    "Protocol\tDevice\tSubDev\tOBC\tEFC\tMisc\tDecode\tUDB\tFunction\tSequence\tKey\tPanel\t"
    "DevName\tTop\tFreq\tOnce\tRept\n";
// The trailing tab makes this match the whole Protocol field, so a longer text that merely begins
// with the same words does not count as the limit row.
constexpr std::string_view kWalkLimit = "ERROR Walk limit reached\t";
constexpr int kTopField = 13;  // counted from 0

// Every step of the walk (a panel, a child entry, an action) writes at most
// 20 rows (the decodes of one learned code); a device adds at most one
// ERROR row per key list and one for a chain loop, a panel chain one more.
uint64_t rowBound(size_t imageLength) {
  // Widened to 64 bits before any arithmetic, because the total grows by about 71 rows per image
  // byte and would overflow 32 bits for large images. An empty image gives 1025 steps and 3
  // devices, so the bound is 20 * 1025 + 3 * 17 + 1 = 20552.
  const uint64_t steps = uint64_t{imageLength} + 1024 + 1;
  const uint64_t devices = 3 * (uint64_t{imageLength} + 1);
  return 20 * steps + devices * (15 + 2) + 1;
}

// Needs a line with at least `index` tabs: a failed find gives npos, and npos + 1 wraps to 0,
// which would restart at the first field. reportFindingsOf therefore counts the tabs before it
// calls this. For the last field the length is huge and substr clamps it to the end of the line.
std::string_view fieldOf(std::string_view line, int index) {
  size_t from = 0;
  for (int i = 0; i < index; ++i) from = line.find('\t', from) + 1;
  return line.substr(from, line.find('\t', from) - from);
}

// Ranks the Top field in the order the lists must appear. An unknown value gives -1, which is
// below every rank reached so far, so the caller's order check rejects it too.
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
  // The header has matched, so the text is not empty and back() is valid. The final line end also
  // guarantees that the find in the loop below succeeds for each row.
  if (text.back() != '\n') return "the report does not end with a line end";
  uint64_t rows = 0;
  int rank = 0;
  bool stopped = false;
  for (size_t at = kHeader.size(); at < text.size(); ++rows) {
    const size_t end = text.find('\n', at);
    const std::string_view line = text.substr(at, end - at);
    at = end + 1;
    const std::string where = "row " + std::to_string(rows + 1) + ": ";
    // The flag is set by the row before, so the limit row itself passes and whatever row follows
    // it is the error.
    if (stopped) return where + "a row after the walk limit";
    if (std::count(line.begin(), line.end(), '\t') != 16) return where + "not seventeen fields";
    // Sixteen tabs were counted just above, so the line has a first character to look at.
    if (line.front() == '\t') return where + "an empty Protocol field";
    const int top = listRank(fieldOf(line, kTopField));
    // Equal ranks are fine, since a list has many rows; only a step back fails. Tops of H, H,
    // empty, M rank 0, 0, 1, 2 and pass, while M followed by H falls from 2 to 0.
    if (top < rank) return where + "the Top field is out of list order";
    rank = top;
    stopped = line.substr(0, kWalkLimit.size()) == kWalkLimit;
  }
  if (rows > rowBound(size)) return std::to_string(rows) + " rows, more than the walk allows";
  return "";
}

// Splits without copying, so the views are valid only while the underlying text lives. A final
// line end adds no empty line, but empty lines in between are kept: "a\n\nb\n" gives "a", "" and
// "b". A last line without a line end is still returned.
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
  // Empty JSON is accepted here, and the count below then demands that the report had no rows
  // after its header.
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

// The first character must be a letter or digit, so a word cannot start with '-', '.', '+' or '_'.
// The casts matter because isalnum is undefined for negative char values, which bytes above 127
// can be.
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
    // Blank lines and comments carry no structure. The npos test comes first, so line[first] is
    // never read on a blank line.
    if (first == std::string_view::npos || line[first] == '#') continue;
    line.remove_prefix(first);
    // Both values hold the depth the line requires before it takes effect, or -1 if it is another
    // kind of line. "begin raw_codes" needs depth 1 and leads to 2; "end raw_codes" needs 2 and
    // leads back to 1.
    const int opens = line == "begin remote" ? 0 : line == "begin raw_codes" ? 1 : -1;
    const int closes = line == "end remote" ? 1 : line == "end raw_codes" ? 2 : -1;
    if (opens >= 0 || closes >= 0) {
      if ((opens >= 0 && depth != opens) || (closes >= 0 && depth != closes)) {
        return "remotes and code lists do not open and close in turn";
      }
      depth += opens >= 0 ? 1 : -1;
      // Each opening or closing line starts a fresh set, so two remotes may use the same code
      // name.
      codes.clear();
      continue;
    }
    if (line.substr(0, 5) != "name ") continue;
    const std::string word(line.substr(line.find_first_not_of(' ', 5)));
    if (!lircWordIsSafe(word)) return "a LIRC name that is no safe word: " + word;
    // A name at depth 2 belongs to a code; at another depth it counts as a remote's name.
    std::set<std::string>& names = depth == 2 ? codes : remotes;
    if (!names.insert(lowerCase(word)).second) return "a LIRC name twice: " + word;
  }
  return depth != 0 ? "a remote that does not end" : "";
}

// Parsed once, on the first call, and shared by later calls. A schema that does not parse aborts
// the process, so a broken setup cannot pass for a finding about the image.
const JsonValue& rowSchema() {
  static const JsonValue schema = [] {
    JsonValue value;
    std::ifstream in(REMTAB_JSON_ROW_SCHEMA, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    std::string error;
    if (!parseJson(text, &value, &error)) std::abort();
    return value;
  }();
  return schema;
}

std::string schemaFindings(const std::string& json) {
  size_t line = 0;
  for (const std::string_view text : linesOf(json)) {
    ++line;
    JsonValue row;
    std::string error;
    // Parsing comes first, so validation only sees a complete value; whichever step fails leaves
    // its reason in `error`.
    if (!parseJson(text, &row, &error) || !validateJson(row, rowSchema(), &error)) {
      return "JSON line " + std::to_string(line) + " against the schema: " + error;
    }
  }
  return "";
}

bool durationPlayable(int32_t us) {
  return us >= 1 && us <= kLongestDurationUs;
}

// Carriers and durations that a sender can play, by LIRC's own reading of the file.
std::string lircTimingFindings(const std::string& lirc) {
  std::vector<LircRemote> remotes;
  std::string error;
  if (!readLircFile(lirc, &remotes, &error)) return "LIRC: " + error;
  for (const LircRemote& remote : remotes) {
    // A frequency of 0 is let through without the range check; other values must lie within both
    // limits, inclusive.
    if (remote.frequency != 0 &&
        (remote.frequency < kLeastCarrierHz || remote.frequency > kMostCarrierHz)) {
      return "LIRC remote " + remote.name + ": frequency " + std::to_string(remote.frequency);
    }
    if (!durationPlayable(remote.gap)) return "LIRC remote " + remote.name + ": gap";
    for (const LircRawCode& code : remote.codes) {
      // A raw code begins and ends with a pulse, so pulse, space, pulse (3 durations) passes and 4
      // fails. The silence after the last pulse is the remote's gap.
      if (code.durations.empty() || code.durations.size() % 2 == 0) {
        return "LIRC code " + code.name + ": not an odd count of durations";
      }
      for (const int32_t us : code.durations) {
        if (!durationPlayable(us))
          return "LIRC code " + code.name + ": duration " + std::to_string(us);
      }
    }
  }
  return "";
}

// A record per report row after the header, eighteen fields each, no formula.
std::string csvFindings(const std::string& csv, uint64_t rows) {
  std::vector<std::vector<std::string>> records;
  std::string error;
  if (!readCsv(csv, &records, &error)) return "CSV: " + error;
  // The header is a record of its own, hence one more than the rows. It goes through the same
  // field checks below.
  if (records.size() != rows + 1) return "CSV: not a record per row";
  for (const std::vector<std::string>& record : records) {
    if (record.size() != 18) return "CSV: a record of " + std::to_string(record.size()) + " fields";
    for (const std::string& field : record) {
      // Only the first character decides whether a spreadsheet takes a field for a formula, so
      // these characters are allowed further in.
      if (!field.empty() && std::string("=+-@\t\r").find(field[0]) != std::string::npos) {
        return "CSV: a field that a spreadsheet runs: " + field;
      }
    }
  }
  return "";
}

// Expects an object of devices, each an object that maps key names to packet texts. The decoded
// units are thrown away: it is enough that the packet reads back. An image without devices may
// give an empty object, which passes.
std::string broadlinkFindings(const std::string& text) {
  JsonValue devices;
  std::string error;
  if (!parseJson(text, &devices, &error)) return "broadlink: " + error;
  if (devices.type != JsonValue::Type::kObject) return "broadlink: not an object";
  for (const auto& [device, keys] : devices.members) {
    if (keys.type != JsonValue::Type::kObject) return "broadlink: device " + device;
    for (const auto& [key, packet] : keys.members) {
      std::vector<int32_t> units;
      if (packet.type != JsonValue::Type::kString ||
          !readBroadlinkPacket(packet.text, &units, &error)) {
        return "broadlink packet " + key + ": " + error;
      }
    }
  }
  return "";
}

// Every array a unique C identifier in capitals, of an odd count of values that a
// uint16_t holds.
std::string arduinoFindings(const std::string& header) {
  std::set<std::string> names;
  bool inside = false;
  size_t values = 0;
  for (const std::string_view line : linesOf(header)) {
    // 15 is the length of the prefix with its trailing space, so the name runs from there to the
    // bracket. Digits on this line are not counted as values.
    if (line.substr(0, 15) == "const uint16_t ") {
      const std::string name(line.substr(15, line.find('[') - 15));
      if (name.empty() ||
          name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_") != std::string::npos ||
          (name[0] >= '0' && name[0] <= '9')) {
        return "arduino: no identifier: " + name;
      }
      if (!names.insert(name).second) return "arduino: " + name + " twice";
      inside = true;
      values = 0;
    } else if (inside && line == "};") {
      // An array without values counts 0, which is even, so it fails here as well.
      if (values % 2 == 0) return "arduino: an even count of durations";
      inside = false;
    } else if (inside) {
      for (size_t at = 0; at < line.size();) {
        const size_t digit = line.find_first_of("0123456789", at);
        if (digit == std::string_view::npos) break;
        size_t end = line.find_first_not_of("0123456789", digit);
        if (end == std::string_view::npos) end = line.size();
        // The digits are copied because strtol needs a terminated string. A number too long for a
        // long saturates at the largest value, so the range check still rejects it.
        const long value =
            std::strtol(std::string(line.substr(digit, end - digit)).c_str(), nullptr, 10);
        if (value < 1 || value > 0xFFFF) return "arduino: a value a uint16_t does not hold";
        ++values;
        at = end;
      }
    } else if (!line.empty() && line.substr(0, 2) != "//" && line[0] != '#') {
      return "arduino: a line of no array: " + std::string(line);
    }
  }
  return inside ? "arduino: an array that does not end" : "";
}

// Every other format of the image, each checked by its own rules.
std::string exportFindings(const ConfigImage& image, const DecoderLibrary& decoder, uint64_t rows) {
  // Index i of `text` belongs to index i of `formats`, and the checks below rely on that order: 0
  // CSV, 1 Flipper, 2 Broadlink, 3 Arduino.
  std::string text[4];
  const OutputFormat formats[] = {OutputFormat::kCsv, OutputFormat::kFlipper,
                                  OutputFormat::kBroadlink, OutputFormat::kArduino};
  for (int i = 0; i < 4; ++i) {
    if (!writeOutput(image, decoder, formats[i], nullptr, &text[i])) return "an export not written";
  }
  std::string findings = csvFindings(text[0], rows);
  std::vector<FlipperSignal> signals;
  std::string error;
  // Each later check runs only while nothing was found, so the first finding is not overwritten.
  if (findings.empty() && !readFlipperFile(text[1], &signals, &error))
    findings = "flipper: " + error;
  if (findings.empty()) findings = broadlinkFindings(text[2]);
  if (findings.empty()) findings = arduinoFindings(text[3]);
  return findings;
}

}  // namespace

std::string walkFindings(const uint8_t* data, size_t size) {
  // The image's length is held in 32 bits; a larger input would be cut by the cast, so it is
  // skipped without a finding.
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
  // The report has passed its check, so it holds at least the header's line end and the
  // subtraction cannot wrap.
  const uint64_t rows = static_cast<uint64_t>(std::count(report.begin(), report.end(), '\n')) - 1;
  // All four checks run before the loop looks at the first result, so each must cope with text
  // that an earlier one rejects. The order only decides which finding is returned.
  for (const std::string& findings : {jsonFindings(json, rows), schemaFindings(json),
                                      lircFindings(lirc), lircTimingFindings(lirc)}) {
    if (!findings.empty()) return findings;
  }
  return exportFindings(image, decoder, rows);
}
