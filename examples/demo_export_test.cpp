// The demo through the built tool in every format: the JSON rows are the
// report's rows, the LIRC codes the JSON's learned forms, and the rendered form
// of every predefined code decodes back to the predefined row.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "examples/demo.h"
#include "learned/decoder_library.h"
#include "testing/json_value.h"
#include "testing/lirc_file.h"
#include "testing/report_rows.h"
#include "testing/tool_runner.h"

namespace {

const std::string kBinary = builtFile(REMTAB_BINARY);

// The demo, written by the tool in `format` to standard output.
std::string demoOutput(const std::string& format) {
  TempDir dir;
  const BuiltImage demo = buildDemo();
  writeFile(dir.file("demo.cfg"), demo.bytes);
  const ToolRun run = runTool(kBinary, {"--format=" + format, "-o", "-", "demo.cfg"}, dir.path);
  EXPECT_EQ(run.status, 0) << format;
  EXPECT_EQ(run.err, "") << format;
  return withoutHostLineEnds(run.out);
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
