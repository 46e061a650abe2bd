// JSON rows: texts from Windows-1252 bytes to UTF-8, the columns that are
// numbers, and the IR code whole beside the columns.
#include "report/json_row.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "examples/demo.h"
#include "report/json_text.h"
#include "testing/image_builder.h"
#include "testing/json_schema.h"
#include "testing/json_value.h"
#include "testing/report_rows.h"
#include "testing/tool_runner.h"

namespace {

std::string jsonOf(std::string_view text) {
  std::string out;
  appendJsonString(out, text);
  return out;
}

// The last case gives its length, 8, because a string built from the literal alone would stop at
// the zero byte and never show that appendJsonString does so too.
TEST(JsonText, BytesBecomeUtf8AndKeySymbolsTheirNames) {
  struct Case {
    std::string bytes;
    std::string json;
  };
  const Case cases[] = {
      {"Power", "\"Power\""},
      {"say \"hi\" \\ `x`", "\"say \\\"hi\\\" \\\\ `x`\""},
      {"Tab\there\nand\x01\x1F\x7F", "\"Tab\\there\\nand\\u0001\\u001F\\u007F\""},
      {"\x80 \xE9t\xE9 \xFF \x9F", "\"\xE2\x82\xAC \xC3\xA9t\xC3\xA9 \xC3\xBF \xC5\xB8\""},
      {"\x81\x8D\x8F\x90\x9D", "\"\\u0081\\u008D\\u008F\\u0090\\u009D\""},
      {"\x87 Play, \xA5 On", "\"`Play Play, `Power_Toggle On\""},
      {std::string("cut\0here", 8), "\"cut\""},
  };
  for (const Case& c : cases) EXPECT_EQ(jsonOf(c.bytes), c.json) << c.bytes;
}

TEST(JsonText, EveryByteGivesAValidString) {
  // Byte 0 is left out because it ends the text. The letters on both sides put each byte between
  // two plain runs, so the step from copying to escaping and back is covered.
  for (int b = 1; b < 256; ++b) {
    JsonValue value;
    std::string error;
    const std::string text = "a" + std::string(1, static_cast<char>(b)) + "z";
    EXPECT_TRUE(parseJson(jsonOf(text), &value, &error)) << b << ": " << error;
    EXPECT_EQ(value.type, JsonValue::Type::kString) << b;
  }
}

TEST(JsonText, NumberGrammar) {
  for (const char* number : {"0", "-12", "38.0289", "1e+06", "0.5"}) {
    EXPECT_TRUE(isJsonNumber(number)) << number;
  }
  // Each text breaks one rule of the grammar: "050" has a leading zero, "5." has no digit after
  // the point, "1e" has no exponent digits. Leading zeros are allowed in an exponent, which is why
  // "1e+06" passes above.
  for (const char* text : {"", "-", "050", ".5", "5.", "1_2", "5.4.1", "1e", "+1", "0x10"}) {
    EXPECT_FALSE(isJsonNumber(text)) << text;
  }
  EXPECT_TRUE(isJsonInteger("255"));
  EXPECT_FALSE(isJsonInteger("5.4"));
  EXPECT_FALSE(isJsonInteger("007"));
}

std::vector<JsonValue> jsonRowsOf(const BuiltImage& image, const DecoderLibrary& decoder = {}) {
  std::vector<JsonValue> rows;
  // An empty line is put in front of the first JSON row before reportRows splits the output.
  for (const std::string& line : reportRows("\n" + outputOf(image, OutputFormat::kJson, decoder))) {
    JsonValue value;
    std::string error;
    // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that returns
    // a value. A line that fails to parse still adds an entry, so later indexes keep matching the
    // report's rows.
    EXPECT_TRUE(parseJson(line, &value, &error)) << error << "\n" << line;
    rows.push_back(value);
  }
  return rows;
}

// The members of a row as written that are not null, keys and values in order.
std::string membersOf(const JsonValue& row) {
  std::string text;
  for (const auto& [key, value] : row.members) {
    // Nulls are skipped, so a comparison with the whole text also proves that every member it does
    // not name is null.
    if (value.type == JsonValue::Type::kNull) continue;
    text += key + "=";
    // Quotes set texts apart from numbers: Sequence=1 is a number, UDB="1.0.0" a text. Arrays show
    // only their item count, so their values need checks of their own.
    if (value.type == JsonValue::Type::kString) text += "\"" + value.text + "\"";
    if (value.type == JsonValue::Type::kNumber) text += value.text;
    if (value.type == JsonValue::Type::kArray)
      text += "[" + std::to_string(value.items.size()) + "]";
    text += " ";
  }
  return text;
}

// A learned code with extension words, the generic 7000 row, a RECS80 row, a
// learned code with carrier word 0 and an ERROR row.
BuiltImage codesOfEveryKind() {
  ImageBuilder b(0x40000);
  const int tv = b.device(TopList::H, "TV");
  IrCodeParts learned;
  learned.name = "Power";
  learned.carrier = 0x006D;
  // Four words make two burst pairs and the two repeat words one, hence the counts 0002 and 0001
  // in the expected code.
  learned.once = {0x0155, 0x00AA, 0x0015, 0x0040};
  learned.repeat = {0x0155, 0x0055};
  learned.extension[0] = 1;
  // Six words make three pairs, the 3 in "7000.73.3". The first two come out as "5.4", no JSON
  // integer, so the row carries them in DeviceText and leaves Device null.
  const int compact = b.irCode("Info", 0x7000, 0x0073, {}, {5, 4, 1, 0x10, 2, 0x1C});
  const int recs80 =
      b.irCode("Radio", 0x7000, 0x0073, {}, {11, 13, 16, 22, 26, 2, 3, 2, 3, 3, 3, 3, 2, 2, 7, 0});
  const int noCarrier = b.irCode("Dark", 0x0000, 0, {1, 2}, {});
  // The order of this list fixes the Sequence numbers 1 to 5 and the row indexes the tests use; a
  // new action belongs at the end.
  b.keySlot(tv, 0,
            b.actionList({irAction(b.irCode(learned)), irAction(compact), irAction(recs80),
                          irAction(noCarrier), rawAction(1, 7, 8)}));
  return b.build();
}

TEST(JsonRow, ColumnsCodeAndLearnedForm) {
  const std::vector<JsonValue> rows = jsonRowsOf(codesOfEveryKind());
  // Fatal, because the checks below index rows 0 to 4.
  ASSERT_EQ(rows.size(), 5u);
  // 0x55 units of 26.29 µs and so on, truncated as the decoder gets them.
  EXPECT_EQ(membersOf(rows[0]),
            "Protocol=\"0000 006D 0002 0001 0155 00AA 0015 0040 0155 0055\" UDB=\"1.0.0\" "
            "Function=\"Power\" Sequence=1 Key=\"{action}\" DevName=\"TV\" Top=\"H\" "
            "code=\"0000 006D 0002 0001 0155 00AA 0015 0040 0155 0055\" frequency=38028 "
            "once=[4] repeat=[2] ");
  // 0x0155 is 341 carrier periods of about 26.296 µs, a little under 8967 µs, and the fraction is
  // dropped.
  EXPECT_EQ(rows[0].member("once")->items[0].text, "8966");
  EXPECT_EQ(rows[0].member("repeat")->items[1].text, "2235");
  EXPECT_EQ(membersOf(rows[1]),
            "Protocol=\"7000.73.3\" Function=\"Info\" Sequence=2 Key=\"{action}\" "
            "DevName=\"TV\" Top=\"H\" DeviceText=\"5.4\" SubDevText=\"1/10\\2/1C\" "
            "code=\"7000 0073 0000 0003 0005 0004 0001 0010 0002 001C\" ");
  EXPECT_EQ(rows[2].member("Freq")->text, "33.4286");  // the report's text
  EXPECT_EQ(rows[2].member("EFC")->text, "141");
  EXPECT_EQ(rows[2].member("EFC")->type, JsonValue::Type::kString);
  EXPECT_EQ(rows[3].member("frequency")->type, JsonValue::Type::kNull);  // carrier word 0
  EXPECT_NE(rows[3].member("code"), nullptr);
  // The action is no IR code, so writeJsonRow gets no code record and all five code members are
  // null, which membersOf leaves out.
  EXPECT_EQ(membersOf(rows[4]),
            "Protocol=\"ERROR action_1(00000007,00000008)\" Sequence=5 Key=\"{action}\" "
            "DevName=\"TV\" Top=\"H\" ");
}

// Without a render entry point the tool still runs; predefined codes then
// carry their words but no learned form.
TEST(JsonRow, RenderedFormOnlyWithTheRenderEntryPoint) {
  ImageBuilder b;
  b.keySlot(b.device(TopList::H, "TV"), 0,
            b.actionList({irAction(b.irCode("Power", 0x5000, 0x0073, {}, {1, 12}))}));
  const BuiltImage image = b.build();
  DecoderLibrary library = decoderAt(builtFile(REMTAB_DECODER));
  // The entry point must be there at first; otherwise the null durations at the end would not show
  // that clearing it made the difference.
  ASSERT_NE(library.render, nullptr);
  std::vector<JsonValue> rows = jsonRowsOf(image, library);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].member("frequency")->text, "36044");
  // Only this test's own copy of the library record changes; the same image is then reported
  // again.
  library.render = nullptr;
  rows = jsonRowsOf(image, library);
  ASSERT_EQ(rows.size(), 1u);
  // The words come straight from the record and need no rendering: the two values 1 and 12 form
  // one pair, so the repeat count is 0001.
  EXPECT_EQ(rows[0].member("code")->text, "5000 0073 0000 0001 0001 000C");
  EXPECT_EQ(rows[0].member("once")->type, JsonValue::Type::kNull);
}

// Every byte 1 to 255 as a function name, and all of them in one device name:
// each row parses, and no two names come out the same.
BuiltImage namesOfEveryByte() {
  ImageBuilder b;
  std::string everyByte;
  // Starts at 1, because a zero byte would end the name.
  for (int byte = 1; byte < 256; ++byte) everyByte += static_cast<char>(byte);
  const int tv = b.device(TopList::H, everyByte);
  const int panel = b.panel(tv, "Main");
  for (int byte = 1; byte < 256; ++byte) {
    const std::string name(1, static_cast<char>(byte));
    // All codes have the same words and differ only in the name, so the function name is what must
    // tell the rows apart.
    b.button(panel, "b", b.actionList({irAction(b.irCode(name, 0x1234, 0, {}, {1, 2}))}));
  }
  return b.build();
}

TEST(JsonRow, NamesOfEveryByteStayValidAndDistinct) {
  const std::vector<JsonValue> rows = jsonRowsOf(namesOfEveryByte());
  ASSERT_EQ(rows.size(), 255u);
  std::set<std::string> functions;
  for (const JsonValue& row : rows) {
    ASSERT_NE(row.member("Function"), nullptr) << membersOf(row);
    // The insertion fails when the name is already in the set, so two bytes written alike are
    // caught at the second one.
    EXPECT_TRUE(functions.insert(row.member("Function")->text).second) << membersOf(row);
    EXPECT_EQ(row.member("DevName")->text, rows[0].member("DevName")->text);
  }
  // The file's bytes are Windows-1252: 0x80 is the euro sign.
  EXPECT_NE(rows[0].member("DevName")->text.find("\xE2\x82\xAC"), std::string::npos);
}

JsonValue rowSchema() {
  JsonValue schema;
  std::string error;
  EXPECT_TRUE(parseJson(readFile(std::string(REMTAB_SOURCE_DIR) + "/report/json_row.schema.json"),
                        &schema, &error))
      << error;
  return schema;
}

// The walk's fuzz corpus: images damaged in every way the fuzzer found.
std::vector<std::pair<std::string, BuiltImage>> damagedImages() {
  std::vector<std::pair<std::string, BuiltImage>> images;
  const std::filesystem::path folder =
      std::filesystem::path(REMTAB_SOURCE_DIR) / "fuzz/corpus/walk";
  // The directory is walked in no fixed order, so each image keeps its file name for the failure
  // messages.
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string bytes = readFile(entry.path().string());
    BuiltImage image;
    image.bytes.assign(bytes.begin(), bytes.end());
    images.emplace_back(entry.path().filename().string(), std::move(image));
  }
  return images;
}

// Every row has every key of the schema, in its order, and is valid against it.
TEST(JsonRow, EveryRowFitsTheSchema) {
  const JsonValue schema = rowSchema();
  const JsonValue* properties = schema.member("properties");
  ASSERT_NE(properties, nullptr);
  const DecoderLibrary library = decoderAt(builtFile(REMTAB_DECODER));
  std::vector<std::pair<std::string, BuiltImage>> images = damagedImages();
  // An empty corpus folder would otherwise let the test pass without looking at one damaged image.
  ASSERT_FALSE(images.empty());
  // Sound images join the damaged ones, so rows with full columns and every kind of code are
  // checked as well.
  images.emplace_back("demo", buildDemo());
  images.emplace_back("codes of every kind", codesOfEveryKind());
  images.emplace_back("names of every byte", namesOfEveryByte());
  for (const auto& [name, image] : images) {
    const std::vector<JsonValue> rows = jsonRowsOf(image, library);
    for (const JsonValue& row : rows) {
      std::string error;
      EXPECT_TRUE(validateJson(row, schema, &error)) << name << ": " << error;
      // Fatal, because the loop below uses the row's index in the schema's list too.
      ASSERT_EQ(row.members.size(), properties->members.size()) << name;
      for (size_t i = 0; i < row.members.size(); ++i) {
        // Validation against a schema does not depend on the order of the keys, so the order is
        // compared here by position.
        EXPECT_EQ(row.members[i].first, properties->members[i].first) << name;
      }
    }
  }
}

// The validator itself catches what the rows must not do.
TEST(JsonRow, SchemaRejectsRowsOfTheOldForm) {
  const JsonValue schema = rowSchema();
  // Row 1 is the generic 7000 code, whose "5.4" stands in DeviceText; putting it into Device is
  // the first fault below.
  JsonValue row = jsonRowsOf(codesOfEveryKind())[1];
  std::string error;
  // The untouched row must be valid, or the rejections below would prove nothing about the single
  // change each makes.
  ASSERT_TRUE(validateJson(row, schema, &error)) << error;
  const struct {
    const char* key;
    const char* json;
  } faults[] = {{"Device", "\"5.4\""},
                {"Freq", "33.4286"},
                {"frequency", "84.5"},
                {"once", "[0]"},
                {"code", "\"c067\""}};
  for (const auto& fault : faults) {
    // A fresh copy for each fault, so that one rejection cannot come from an earlier change.
    JsonValue changed = row;
    for (auto& [key, value] : changed.members) {
      if (key == fault.key) {
        ASSERT_TRUE(parseJson(fault.json, &value, &error));
      }
    }
    EXPECT_FALSE(validateJson(changed, schema, &error)) << fault.key;
  }
  JsonValue missing = row;
  // The last member is "note", the key the error message must name.
  missing.members.pop_back();
  EXPECT_FALSE(validateJson(missing, schema, &error));
  EXPECT_EQ(error, "the value: lacks note");
}

}  // namespace
