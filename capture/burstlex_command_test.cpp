// The burstlex command as a user runs it: every input form from a small file, bad input said
// with file and line while the other inputs are decoded, its rows equal to remtab's decode rows
// for the same codes, and --render's code decoded back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/json_value.h"
#include "testing/report_rows.h"
#include "testing/tool_runner.h"

namespace {

// Each test runs the built command in a temporary directory of its own and checks its exit status,
// rows and messages. Inputs are either the files under kTestData, given by full path, or texts
// written into that directory and given by bare name. Output goes through withoutHostLineEnds
// before it is split, so one expectation serves hosts with different line ends. rowsOfOutput
// leaves the text form's header out, while linesOf keeps every line, as JSON rows and messages
// have no header.
const std::string kCommand = builtFile(BURSTLEX_COMMAND);
const std::string kTestData = std::string(REMTAB_SOURCE_DIR) + "/capture/testdata/";
constexpr char kHeader[] = "Input\tProtocol\tDevice\tSubDev\tOBC\tEFC\tMisc";

// Every line of a command's output or messages, without their line ends.
std::vector<std::string> linesOf(const std::string& out) {
  // reportRows leaves out the first line, so a made-up one goes in front and every real line
  // stays.
  return reportRows("header\n" + withoutHostLineEnds(out));
}

// The rows of the text form, after its header line.
std::vector<std::string> rowsOfOutput(const std::string& out) {
  return reportRows(withoutHostLineEnds(out));
}

ToolRun runCommand(const std::vector<std::string>& args, const TempDir& dir) {
  return runTool(kCommand, args, dir.path);
}

TEST(BurstlexCommand, EachInputFormFromItsFile) {
  TempDir dir;
  struct Case {
    const char* file;
    // The leading F stands for the file's full path, which is only known at run time.
    std::vector<std::string> rows;
  };
  // The part after the colon is the line a code begins on, or its name where the form has names.
  // The last row of codes.hex is a code with no decode: its words fill the Protocol column and the
  // other columns stay empty. Its count of 0004 pairs matches the eight burst words after the
  // counts.
  const Case cases[] = {
      {"codes.hex",
       {"F:1\tNEC1\t4\t0\t8\t053\t", "F:3\tRC5\t5\t\t12\t\tT=0",
        "F:6\t0000 006D 0004 0000 0010 0051 0099 0010 0013 0200 0011 0500\t\t\t\t\t"}},
      {"two_codes.mode2", {"F:5\tNEC1\t4\t0\t8\t053\t", "F:77\tSony12\t1\t\t21\t\t"}},
      {"remote.ir", {"F:Power\tNEC\t4\t0\t8\t053\t", "F:Mute\tSony12\t1\t\t21\t\t"}},
      {"remote.lircd.conf", {"F:TV/Vol+\tRC5\t5\t\t12\t\tT=0", "F:TV/Power\tNEC\t4\t0\t8\t053\t"}},
  };
  for (const Case& c : cases) {
    const std::string path = kTestData + c.file;
    const ToolRun run = runCommand({path}, dir);
    EXPECT_EQ(run.status, 0) << c.file << run.err;
    EXPECT_EQ(run.err, "");
    std::vector<std::string> expected = {kHeader};
    // Dropping the F turns "F:1" into the path followed by ":1".
    for (std::string row : c.rows) expected.push_back(path + row.substr(1));
    // The header put first in `expected` is skipped here, because reportRows has dropped it from
    // the output too.
    EXPECT_EQ(reportRows(withoutHostLineEnds(run.out)),
              std::vector<std::string>(expected.begin() + 1, expected.end()))
        << c.file;
    // sizeof counts the closing null of kHeader, which makes the piece one byte longer than the
    // header, just enough for its line end.
    EXPECT_EQ(withoutHostLineEnds(run.out).substr(0, sizeof kHeader), std::string(kHeader) + "\n");
  }
}

TEST(BurstlexCommand, BadInputNamesFileAndLineAndTheOtherInputsAreDecoded) {
  TempDir dir;
  writeFile(dir.file("bad.txt"), "9000 4500 560 560 560 560 560 560\n9000 45x0 560\n0\n");
  // One byte over the limit of 999999.
  writeFile(dir.file("long.txt"), std::string(1000000, '5') + "\n");
  writeFile(dir.file("words.txt"), "hello\n");
  const ToolRun run =
      runCommand({"bad.txt", "missing.txt", "long.txt", "words.txt", kTestData + "remote.ir"}, dir);
  EXPECT_EQ(run.status, 1);
  const std::vector<std::string> messages = linesOf(run.err);
  // Two messages come from bad.txt and one from each of the next three files. It is an ASSERT
  // because the indexes below need all five.
  ASSERT_EQ(messages.size(), 5u) << run.err;
  EXPECT_EQ(messages[0], "burstlex: bad.txt:2: \"45x0\" is no number");
  EXPECT_EQ(messages[1], "burstlex: bad.txt:3: a duration of 0 µs");
  // Only the start is compared: the rest is the system's own error text, which differs between
  // hosts.
  EXPECT_EQ(messages[2].rfind("burstlex: missing.txt: ", 0), 0u) << messages[2];
  EXPECT_EQ(messages[3], "burstlex: long.txt:1: a line of more than 999999 bytes");
  EXPECT_EQ(messages[4].rfind("burstlex: words.txt:1: no input form fits", 0), 0u);
  const std::vector<std::string> rows = rowsOfOutput(run.out);
  // One row from bad.txt and two from remote.ir, which comes after all the faulty files.
  ASSERT_EQ(rows.size(), 3u) << run.out;
  EXPECT_EQ(rows[0].rfind("bad.txt:1\t", 0), 0u);
  EXPECT_NE(rows[2].find("remote.ir:Mute\tSony12"), std::string::npos);
}

// The field values of a JSON object, those of `keys`, as "key=value" texts.
std::vector<std::string> fieldsOf(const JsonValue& row, const std::vector<std::string>& keys) {
  std::vector<std::string> fields;
  for (const std::string& key : keys) {
    const JsonValue* value = row.member(key);
    // A key the row lacks is left out, so two lists are equal only when the same keys are missing
    // from both. The order is that of `keys`, not of the object.
    if (value != nullptr) fields.push_back(key + "=" + value->text);
  }
  return fields;
}

// A parse failure is recorded with EXPECT, since gtest's ASSERT cannot be used in a function that
// returns a value; the caller then goes on with whatever was parsed.
JsonValue parsed(const std::string& line) {
  JsonValue value;
  std::string error;
  EXPECT_TRUE(parseJson(line, &value, &error)) << error << ": " << line;
  return value;
}

// The demo's learned codes in the hex form give the command the rows remtab gives them: the
// same six columns in the text form, the same keys and values in JSON.
TEST(BurstlexCommand, RowsEqualRemtabsDecodeRowsOfTheDemosLearnedCodes) {
  TempDir dir;
  const std::string demo = std::string(REMTAB_SOURCE_DIR) + "/examples/demo.cfg";
  const ToolRun report = runTool(builtFile(REMTAB_BINARY), {"-o", "-", demo}, dir.path);
  const ToolRun json =
      runTool(builtFile(REMTAB_BINARY), {"--format=json", "-o", "-", demo}, dir.path);
  ASSERT_EQ(report.status, 0);
  const std::vector<std::string> reportLines = reportRows(withoutHostLineEnds(report.out));
  const std::vector<std::string> jsonLines = linesOf(json.out);
  // The loop below pairs the two reports by index, which needs one JSON line for each text row.
  ASSERT_EQ(reportLines.size(), jsonLines.size());

  const std::vector<std::string> keys = {"Protocol", "Device", "SubDev", "OBC", "EFC", "Misc"};
  std::string hexCodes, lastPlace;
  std::vector<std::string> expectedText, expectedJson;
  for (size_t i = 0; i < reportLines.size(); ++i) {
    const JsonValue row = parsed(jsonLines[i]);
    const JsonValue* code = row.member("code");
    if (code == nullptr || row.member("once") == nullptr) continue;  // no learned code
    // Only the two types the hex form takes are kept.
    if (code->text.rfind("0000 ", 0) != 0 && code->text.rfind("0001 ", 0) != 0) continue;
    // Ten characters are the first two words with their blanks, such as "0000 006D ". A Protocol
    // that begins with them shows the code itself in place of a decode.
    if (row.member("Protocol")->text.rfind(code->text.substr(0, 10), 0) == 0) continue;  // hex
    // The rows of one code follow each other in one place.
    const std::vector<std::string> place =
        fieldsOf(row, {"Top", "DevName", "Panel", "Key", "Function", "Sequence", "code"});
    std::string placeText;
    for (const std::string& field : place) placeText += field + "\n";
    // One code may have several decodes, each a row of its own. A row continues the code before it
    // when its place is the same and its Decode does not begin with "0_"; a "0_" row starts a new
    // code, even one equal to the last in the same place.
    const bool sameCode = placeText == lastPlace && row.member("Decode") != nullptr &&
                          row.member("Decode")->text.rfind("0_", 0) != 0;
    // The code is written once, while each of its rows adds an expectation below, so the command
    // has to find all the decodes from one line.
    if (!sameCode) hexCodes += code->text + "\n";
    lastPlace = placeText;
    const std::string& line = reportLines[i];
    // After six rounds `end` is just past the sixth tab, and end - 1 cuts before it. In
    // "a\tb\tc\td\te\tf\tg" it goes 2, 4, 6, 8, 10, 12, and the first 11 characters are the six
    // columns.
    size_t end = 0;
    for (int column = 0; column < 6; ++column) end = line.find('\t', end) + 1;
    expectedText.push_back(line.substr(0, end - 1));
    std::string fields;
    for (const std::string& field : fieldsOf(row, keys)) fields += field + ";";
    expectedJson.push_back(fields);
  }
  // Guards against a filter that lets nothing through, when two empty lists would compare equal.
  ASSERT_GT(expectedText.size(), 40u);
  writeFile(dir.file("demo.hex"), hexCodes);

  const ToolRun text = runCommand({"demo.hex"}, dir);
  EXPECT_EQ(text.status, 0) << text.err;
  std::vector<std::string> gotText;
  // The Input column is cut off: it names demo.hex and a line, which remtab's rows do not have.
  for (const std::string& row : rowsOfOutput(text.out))
    gotText.push_back(row.substr(row.find('\t') + 1));
  EXPECT_EQ(gotText, expectedText);

  const ToolRun lines = runCommand({"--format=json", "demo.hex"}, dir);
  EXPECT_EQ(lines.status, 0) << lines.err;
  std::vector<std::string> gotJson;
  for (const std::string& line : linesOf(lines.out)) {
    const JsonValue row = parsed(line);
    // Input leads each JSON row too; it is not among `keys`, so the comparison leaves it out.
    EXPECT_EQ(row.members.front().first, "Input");
    std::string fields;
    for (const std::string& field : fieldsOf(row, keys)) fields += field + ";";
    gotJson.push_back(fields);
  }
  EXPECT_EQ(gotJson, expectedJson);
}

// A name is bytes of the input: in JSON, UTF-8 stays, and what is no UTF-8 (a stray byte, an
// overlong form, a surrogate, a code point past U+10FFFF) becomes U+FFFD, so each row parses.
TEST(BurstlexCommand, JsonNamesAreUtf8WhateverTheInputsBytes) {
  TempDir dir;
  const std::string kData = "data: 9096 4393 549 554 552 558 548 1641 552 550\n";
  // In order: valid text with quotes that JSON must escape, a lone continuation byte, U+F3CF in
  // four bytes where three do, the surrogate U+D800, U+110000, and a valid four-byte character.
  const std::string names[] = {"Caf\xC3\xA9 \"1\"", "a\x8F",
                               "b\xF0\x8F\x8F\x8F", "c\xED\xA0\x80",
                               "d\xF4\x90\x80\x80", "e\xF0\x9F\x93\xBA"};
  std::string file = "Filetype: IR signals file\nVersion: 1\n";
  for (const std::string& name : names)
    file += "#\nname: " + name + "\ntype: raw\nfrequency: 38000\n" + kData;
  writeFile(dir.file("names.ir"), file);
  const ToolRun run = runCommand({"--format=json", "names.ir"}, dir);
  std::vector<std::string> inputs;
  // Input is the first member of the row, and each signal is expected to give exactly one row.
  for (const std::string& line : linesOf(run.out))
    inputs.push_back(parsed(line).members[0].second.text);
  const std::string bad = "\xEF\xBF\xBD";
  // Each bad byte is replaced by itself, not each bad sequence: four marks for b and d, three for
  // c.
  EXPECT_EQ(inputs, (std::vector<std::string>{
                        "names.ir:Caf\xC3\xA9 \"1\"", "names.ir:a" + bad,
                        "names.ir:b" + bad + bad + bad + bad, "names.ir:c" + bad + bad + bad,
                        "names.ir:d" + bad + bad + bad + bad, "names.ir:e\xF0\x9F\x93\xBA"}));
}

// --render's two lines, the hex form and the µs, read back by the command.
TEST(BurstlexCommand, RenderedCodeDecodesBack) {
  TempDir dir;
  const ToolRun render = runCommand({"--render", "NEC1", "D=0x04", "F=8"}, dir);
  ASSERT_EQ(render.status, 0) << render.err;
  const std::vector<std::string> lines = linesOf(render.out);
  ASSERT_EQ(lines.size(), 2u);
  // The counts 0022 and 0002 are 34 once pairs and 2 repeat pairs.
  EXPECT_EQ(lines[0].rfind("0000 006D 0022 0002 ", 0), 0u);
  // The lead-in is 16 and 8 times the 564 µs unit: 9024 and 4512.
  EXPECT_EQ(lines[1].rfind("+9024 -4512 +564 ", 0), 0u);
  // Both lines go into one file, so this also covers a change from the hex form to durations
  // between two codes.
  writeFile(dir.file("nec.txt"), render.out);
  const ToolRun decoded = runCommand({"nec.txt"}, dir);
  EXPECT_EQ(rowsOfOutput(decoded.out),
            (std::vector<std::string>{"nec.txt:1\tNEC1\t4\t0\t8\t053\t",
                                      "nec.txt:2\tNEC1\t4\t0\t8\t053\t"}));

  const ToolRun json =
      runCommand({"--format=json", "--carrier=40000", "--render", "Sony12", "D=1", "F=21"}, dir);
  const JsonValue code = parsed(withoutHostLineEnds(json.out).substr(0, json.out.find('\n')));
  EXPECT_EQ(fieldsOf(code, {"Protocol", "frequency"}),
            (std::vector<std::string>{"Protocol=Sony12", "frequency=40000"}));

  // 300 does not fit the eight bits of an NEC1 device number.
  const ToolRun bad = runCommand({"--render", "NEC1", "D=300"}, dir);
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(bad.err.find("no code of NEC1 with these fields"), std::string::npos);
  // An argument without "=" and a value is quoted back whole.
  const ToolRun unknown = runCommand({"--render", "NEC1", "Q"}, dir);
  EXPECT_NE(unknown.err.find("\"Q\" is no field"), std::string::npos);
}

TEST(BurstlexCommand, CommandLine) {
  TempDir dir;
  // This output is compared as it came, so the expected text takes on the host's line ends
  // instead.
  EXPECT_EQ(runCommand({"--version"}, dir).out, withHostLineEnds("burstlex 1.1.0\n"));
  EXPECT_EQ(runCommand({"--help"}, dir).status, 0);
  const ToolRun bad = runCommand({"--carrier=fast"}, dir);
  EXPECT_EQ(bad.status, 1);
  // Only the first line is compared, as the usage text follows the message.
  EXPECT_EQ(linesOf(bad.err).front(),
            "burstlex: --carrier takes a frequency in Hz up to 1000000, or 0: \"fast\"");
  // Without carrier: the hex form of type 0001.
  writeFile(dir.file("d.txt"), "100 100 100 100\n");
  // Four durations are 0002 once pairs and 0000 repeat pairs. The word 006D is 109 units of about
  // 0.241 µs, a period of some 26.3 µs, so 100 µs rounds to 0004 periods.
  EXPECT_EQ(
      rowsOfOutput(runCommand({"--carrier", "0", "d.txt"}, dir).out),
      (std::vector<std::string>{"d.txt:1\t0001 006D 0002 0000 0004 0004 0004 0004\t\t\t\t\t"}));
}

}  // namespace
