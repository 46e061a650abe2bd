// The demo through the built tool in every format: the JSON rows are the
// report's rows, the LIRC codes the JSON's learned forms, and the rendered form
// of every predefined code decodes back to the predefined row.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "examples/demo.h"
#include "learned/decoder_library.h"
#include "learned/rendered_code.h"
#include "report/broadlink_codes.h"
#include "report/flipper_signals.h"
#include "testing/export_readers.h"
#include "testing/json_value.h"
#include "testing/lirc_file.h"
#include "testing/report_rows.h"
#include "testing/tool_runner.h"

namespace {

const std::string kBinary = builtFile(REMTAB_BINARY);

// The demo, written by the tool in `format` to standard output (`textMode`: the host's line
// ends turned back into "\n").
std::string demoOutput(const std::string& format, bool textMode = true) {
  TempDir dir;
  const BuiltImage demo = buildDemo();
  writeFile(dir.file("demo.cfg"), demo.bytes);
  const ToolRun run = runTool(kBinary, {"--format=" + format, "-o", "-", "demo.cfg"}, dir.path);
  EXPECT_EQ(run.status, 0) << format;
  EXPECT_EQ(run.err, "") << format;
  return textMode ? withoutHostLineEnds(run.out) : run.out;
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> cellsOf(const std::string& row) {
  std::vector<std::string> cells(1);
  for (const char c : row) {
    if (c == '\t') {
      cells.emplace_back();
    } else {
      cells.back() += c;
    }
  }
  return cells;
}

// The member of that key, or null when it is absent or JSON's null.
const JsonValue* valueOf(const JsonValue& row, const char* key) {
  const JsonValue* value = row.member(key);
  return value == nullptr || value->type == JsonValue::Type::kNull ? nullptr : value;
}

std::vector<JsonValue> demoJsonRows() {
  std::vector<JsonValue> rows;
  for (const std::string& line : linesOf(demoOutput("json"))) {
    JsonValue row;
    std::string error;
    EXPECT_TRUE(parseJson(line, &row, &error)) << error << "\n" << line;
    EXPECT_EQ(row.type, JsonValue::Type::kObject) << line;
    rows.push_back(row);
  }
  return rows;
}

// Whether the report shows `text` as it is: printable ASCII up to "}" but the
// backtick, which begins the report's names for every other byte.
bool shownAsItIs(const std::string& text) {
  for (const char c : text) {
    if (c < 32 || c > 125 || c == '`') return false;
  }
  return true;
}

// Row for row and column for column the report: a column empty in the report
// is null in the JSON (every key is in every row), and a text the report shows as it is is the same
// text (other bytes have the report's names there, UTF-8 here).
TEST(DemoExport, JsonRowsAreTheReportsRows) {
  const std::vector<std::string> report = linesOf(demoOutput("report"));
  const std::vector<JsonValue> rows = demoJsonRows();
  ASSERT_EQ(rows.size() + 1, report.size());
  const std::vector<std::string> header = cellsOf(report[0]);
  for (size_t i = 0; i < rows.size(); ++i) {
    const std::vector<std::string> cells = cellsOf(report[i + 1]);
    ASSERT_EQ(cells.size(), header.size()) << report[i + 1];
    for (size_t column = 0; column < header.size(); ++column) {
      const JsonValue* value = rows[i].member(header[column]);
      ASSERT_NE(value, nullptr) << header[column] << " in " << report[i + 1];
      if (value->type == JsonValue::Type::kNull && !cells[column].empty()) {
        value = rows[i].member(header[column] + "Text");  // Device and SubDev in the 7000 row
        ASSERT_NE(value, nullptr) << header[column] << " in " << report[i + 1];
      }
      if (cells[column].empty()) {
        EXPECT_EQ(value->type, JsonValue::Type::kNull) << header[column] << " in " << report[i + 1];
      } else if (shownAsItIs(value->text)) {
        EXPECT_EQ(value->text, cells[column]) << header[column] << " in " << report[i + 1];
      }
    }
  }
}

std::vector<int32_t> numbersOf(const JsonValue* array) {
  std::vector<int32_t> numbers;
  if (array == nullptr || array->type != JsonValue::Type::kArray) return numbers;
  for (const JsonValue& item : array->items) numbers.push_back(static_cast<int32_t>(item.number));
  return numbers;
}

// Each LIRC code is one press of a learned form the JSON gives (the once part,
// one repeat, no final space), and every learned form of the JSON is there.
TEST(DemoExport, LircCodesAreTheJsonsLearnedForms) {
  std::set<std::vector<int32_t>> presses;
  for (const JsonValue& row : demoJsonRows()) {
    std::vector<int32_t> press = numbersOf(row.member("once"));
    const std::vector<int32_t> repeat = numbersOf(row.member("repeat"));
    press.insert(press.end(), repeat.begin(), repeat.end());
    if (press.empty()) continue;
    press.pop_back();
    presses.insert(press);
  }
  std::vector<LircRemote> remotes;
  std::string error;
  ASSERT_TRUE(readLircFile(demoOutput("lirc"), &remotes, &error)) << error;
  std::set<std::vector<int32_t>> written;
  for (const LircRemote& remote : remotes) {
    EXPECT_EQ(remote.flags, "RAW_CODES") << remote.name;
    for (const LircRawCode& code : remote.codes) {
      EXPECT_EQ(presses.count(code.durations), 1u) << remote.name << " " << code.name;
      written.insert(code.durations);
    }
  }
  EXPECT_EQ(written, presses);
}

int32_t numberOr(const JsonValue& row, const char* key, int32_t absent) {
  const JsonValue* value = valueOf(row, key);
  if (value == nullptr) return absent;
  EXPECT_EQ(value->type, JsonValue::Type::kNumber) << key;
  return static_cast<int32_t>(value->number);
}

struct Decode {
  std::string protocol;
  int32_t device, subdevice, obc;
  bool operator<(const Decode& o) const {
    return std::tie(protocol, device, subdevice, obc) <
           std::tie(o.protocol, o.device, o.subdevice, o.obc);
  }
};

// Every decode the decoder library finds in a learned form, attempt after
// attempt as the tool makes them.
std::set<Decode> decodesOf(BurstlexEntry decoder, const JsonValue& row) {
  const std::vector<int32_t> once = numbersOf(row.member("once"));
  const std::vector<int32_t> repeat = numbersOf(row.member("repeat"));
  std::vector<int32_t> durations = once;
  durations.insert(durations.end(), repeat.begin(), repeat.end());
  std::set<Decode> decodes;
  DecodeResult result;
  for (int attempt = 0; attempt < 20; ++attempt) {
    if (!decodeOnce(decoder, numberOr(row, "frequency", 0) / 1000.0,
                    static_cast<int32_t>(once.size() / 2), static_cast<int32_t>(repeat.size() / 2),
                    durations.data(), result)) {
      break;
    }
    decodes.insert(Decode{result.protocol, result.device, result.subdevice, result.obc});
  }
  return decodes;
}

// The learned form of each predefined code (a record whose type is no learned
// type) decodes as the predefined row reads it, for every protocol the decoder
// library renders; the others have no learned form. A two-frame code gives a
// row per frame, and a decode per frame. The RECS80 row numbers the three
// device bits 8, 4, 2, the protocol 4, 2, 1.
TEST(DemoExport, RenderedPredefinedCodesDecodeToTheirRows) {
  const DecoderLibrary decoder = decoderAt(builtFile(REMTAB_DECODER));
  ASSERT_NE(decoder.decode, nullptr);
  const std::set<std::string> rendered = {"RC5",  "RC5x",    "RC6",   "NEC1",
                                          "NEC2", "Pioneer", "RECS80"};
  std::set<std::string> checked;
  for (const JsonValue& row : demoJsonRows()) {
    const JsonValue* code = valueOf(row, "code");
    if (code == nullptr || code->text.rfind("0000 ", 0) == 0 || code->text.rfind("0001 ", 0) == 0) {
      continue;
    }
    const std::string protocol = row.member("Protocol")->text;
    if (rendered.count(protocol) == 0) {
      EXPECT_EQ(valueOf(row, "once"), nullptr) << protocol << " " << code->text;
      EXPECT_EQ(valueOf(row, "frequency"), nullptr) << protocol << " " << code->text;
      continue;
    }
    ASSERT_NE(valueOf(row, "once"), nullptr) << protocol << " " << code->text;
    int32_t device = numberOr(row, "Device", -1);
    if (protocol == "RECS80") device /= 2;
    const Decode wanted{protocol, device, numberOr(row, "SubDev", -1), numberOr(row, "OBC", -1)};
    const std::set<Decode> decodes = decodesOf(decoder.decode, row);
    EXPECT_EQ(decodes.count(wanted), 1u)
        << code->text << ": no decode " << protocol << " " << wanted.device << " "
        << wanted.subdevice << " " << wanted.obc << " among " << decodes.size();
    checked.insert(protocol);
  }
  EXPECT_EQ(checked, rendered) << "the demo holds a predefined code of each";
}

}  // namespace

// The presses of the JSON's learned forms: the once part and one copy of the repeat part.
std::vector<std::vector<int32_t>> jsonPresses() {
  std::vector<std::vector<int32_t>> presses;
  for (const JsonValue& row : demoJsonRows()) {
    std::vector<int32_t> press = numbersOf(row.member("once"));
    const std::vector<int32_t> repeat = numbersOf(row.member("repeat"));
    press.insert(press.end(), repeat.begin(), repeat.end());
    if (!press.empty()) presses.push_back(press);
  }
  return presses;
}

// Whether `durations` are one of the presses within `tolerance` each, the
// last (the final space the sending formats choose) and any after `count` aside.
bool isAPress(const std::vector<int32_t>& durations, double tolerance, size_t count) {
  static const std::vector<std::vector<int32_t>> presses = jsonPresses();
  for (const std::vector<int32_t>& press : presses) {
    if (count > press.size() - 1 || durations.size() < count) continue;
    bool same = true;
    for (size_t i = 0; i < count && same; ++i)
      same = std::abs(durations[i] - press[i]) <= tolerance;
    if (same) return true;
  }
  return false;
}

// The CSV reads back, record for record, to the JSON's columns (the report's
// fields as the remote shows them), a formula guarded, and the code's words.
TEST(DemoExport, CsvReadsBackToTheReportsFields) {
  std::vector<std::vector<std::string>> records;
  std::string error;
  ASSERT_TRUE(readCsv(demoOutput("csv", false), &records, &error)) << error;
  const std::vector<JsonValue> rows = demoJsonRows();
  ASSERT_EQ(records.size(), rows.size() + 1);
  for (size_t i = 0; i < rows.size(); ++i) {
    const std::vector<std::string>& record = records[i + 1];
    ASSERT_EQ(record.size(), records[0].size());
    for (size_t column = 0; column < record.size(); ++column) {
      const JsonValue* value = rows[i].member(records[0][column]);
      ASSERT_NE(value, nullptr) << records[0][column];
      if (value->type == JsonValue::Type::kNull) {
        value = rows[i].member(records[0][column] + "Text");
      }
      std::string text =
          value == nullptr || value->type == JsonValue::Type::kNull ? "" : value->text;
      if (!text.empty() && std::string("=+-@\t\r").find(text[0]) != std::string::npos) {
        text = "'" + text;
      }
      EXPECT_EQ(record[column], text) << records[0][column] << " of row " << i + 1;
    }
  }
}

// What a parsed signal stands for, as the decoder library renders it.
ExportDecode decodeOfSignal(const FlipperSignal& s) {
  ExportDecode d;
  const auto set = [&](const char* protocol, uint32_t device, int32_t subDev, uint32_t obc) {
    d.protocol = protocol;
    d.device = static_cast<int32_t>(device);
    d.subDev = subDev;
    d.obc = static_cast<int32_t>(obc);
  };
  if (s.protocol == "NEC") set("NEC1", s.address, -1, s.command);
  if (s.protocol == "NECext") {
    const uint32_t f = s.command & 0xFF, e = s.command >> 8;
    set(e == 255 - f ? "NEC1" : "NEC1-f16", s.address & 0xFF, static_cast<int32_t>(s.address >> 8),
        f);
    if (e != 255 - f) d.misc = "E=" + std::to_string(e);
  }
  if (s.protocol == "Samsung32")
    set("NECx2", s.address, static_cast<int32_t>(s.address), s.command);
  if (s.protocol == "SIRC") set("Sony12", s.address, -1, s.command);
  if (s.protocol == "SIRC15") set("Sony15", s.address, -1, s.command);
  if (s.protocol == "SIRC20")
    set("Sony20", s.address & 31, static_cast<int32_t>(s.address >> 5), s.command);
  if (s.protocol == "RC5") set("RC5", s.address, -1, s.command);
  if (s.protocol == "RC6") set("RC6", s.address, -1, s.command);
  return d;
}

// The .ir file by its own rules; each raw signal a press of the JSON; each
// parsed signal, rendered by the decoder library, decodes to the same
// protocol, address and command.
TEST(DemoExport, FlipperSignalsAreThePressesAndParsedOnesDecodeBack) {
  const DecoderLibrary library = decoderAt(builtFile(REMTAB_DECODER));
  std::vector<FlipperSignal> signals;
  std::string error;
  ASSERT_TRUE(readFlipperFile(demoOutput("flipper", false), &signals, &error)) << error;
  std::set<std::string> parsedProtocols;
  for (const FlipperSignal& s : signals) {
    if (s.type == "raw") {
      EXPECT_TRUE(isAPress(s.data, 0, s.data.size() - 1)) << s.name;
      continue;
    }
    const ExportDecode wanted = decodeOfSignal(s);
    CodeTiming timing;
    ASSERT_TRUE(renderDecode(library.render, wanted, 0, &timing)) << s.name;
    std::vector<int32_t> durations = timing.once;
    durations.insert(durations.end(), timing.repeat.begin(), timing.repeat.end());
    DecodeResult result;
    ASSERT_TRUE(decodeOnce(
        library.decode, timing.frequencyHz / 1000.0, static_cast<int32_t>(timing.once.size() / 2),
        static_cast<int32_t>(timing.repeat.size() / 2), durations.data(), result))
        << s.name;
    ExportCode decoded;
    decoded.decodes.push_back(
        ExportDecode{result.protocol, result.device, result.subdevice, result.obc, result.misc});
    ParsedSignal again;
    ASSERT_TRUE(parsedSignalOf(decoded, &again)) << s.name << " decodes as " << result.protocol;
    EXPECT_EQ(again.protocol, s.protocol) << s.name;
    EXPECT_EQ(again.address, s.address) << s.name;
    EXPECT_EQ(again.command, s.command) << s.name;
    parsedProtocols.insert(s.protocol);
  }
  EXPECT_EQ(parsedProtocols, (std::set<std::string>{"NEC", "NECext", "Samsung32", "SIRC", "SIRC15",
                                                    "SIRC20", "RC5", "RC6"}));
}

// Every packet reads back, each a press of the JSON within one unit.
TEST(DemoExport, BroadlinkPacketsAreThePresses) {
  JsonValue devices;
  std::string error;
  ASSERT_TRUE(parseJson(demoOutput("broadlink", true), &devices, &error)) << error;
  ASSERT_EQ(devices.type, JsonValue::Type::kObject);
  size_t packets = 0;
  for (const auto& [device, keys] : devices.members) {
    ASSERT_EQ(keys.type, JsonValue::Type::kObject) << device;
    for (const auto& [key, packet] : keys.members) {
      std::vector<int32_t> units;
      ASSERT_TRUE(readBroadlinkPacket(packet.text, &units, &error)) << key << ": " << error;
      std::vector<int32_t> us;
      for (const int32_t unit : units)
        us.push_back(static_cast<int32_t>(std::lround(unit * kBroadlinkUnitUs)));
      EXPECT_TRUE(isAPress(us, kBroadlinkUnitUs, us.size() - 1)) << device << " " << key;
      ++packets;
    }
  }
  EXPECT_GT(packets, 50u);
}

// Every array of the C header is the start of a press of the JSON.
TEST(DemoExport, ArduinoArraysAreThePresses) {
  std::istringstream in(demoOutput("arduino", true));
  size_t arrays = 0;
  std::string line, values;
  bool inside = false;
  while (std::getline(in, line)) {
    if (line.rfind("const uint16_t ", 0) == 0) {
      inside = true;
      values.clear();
    } else if (inside && line == "};") {
      inside = false;
      std::vector<int32_t> durations;
      std::istringstream numbers(values);
      for (std::string number; std::getline(numbers, number, ',');) {
        if (number.find_first_of("0123456789") != std::string::npos) {
          durations.push_back(std::stoi(number));
        }
      }
      EXPECT_EQ(durations.size() % 2, 1u);
      EXPECT_TRUE(isAPress(durations, 0, durations.size())) << values;
      ++arrays;
    } else if (inside) {
      values += line + ",";
    }
  }
  EXPECT_GT(arrays, 50u);
}
