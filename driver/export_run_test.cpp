// The whole tool with options, as a user runs it: where each format goes,
// standard output holding nothing but the output, and every refused command
// line with its reason and the usage.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "driver/command_line.h"
#include "driver/run.h"
#include "testing/image_builder.h"
#include "testing/report_rows.h"
#include "testing/tool_runner.h"

namespace {

const std::string kBinary = builtFile(REMTAB_BINARY);

// A predefined RC5 code, rendered in JSON and LIRC, and a code of an unknown type.
BuiltImage smallConfig() {
  ImageBuilder b;
  const int tv = b.device(TopList::H, "TV");
  const int power = b.irCode("Power", 0x5000, 0x0073, {}, {1, 12});
  const int mute = b.irCode("Mute", 0x1234, 0, {}, {1, 2});
  b.keySlot(tv, 0, b.actionList({irAction(power), irAction(mute)}));
  return b.build();
}

std::string expectedOutput(OutputFormat format) {
  return withHostLineEnds(outputOf(smallConfig(), format, decoderAt(builtFile(REMTAB_DECODER))));
}

std::vector<std::string> filesIn(const TempDir& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(ExportRun, EachFormatGoesToItsDerivedPath) {
  struct Case {
    const char* option;
    const char* file;
    OutputFormat format;
  };
  for (const Case& c : {Case{"--format=report", "living.txt", OutputFormat::kReport},
                        Case{"--format=json", "living.json", OutputFormat::kJson},
                        Case{"--format=lirc", "living.lircd.conf", OutputFormat::kLirc}}) {
    TempDir dir;
    writeFile(dir.file("living.cfg"), smallConfig().bytes);
    const ToolRun run = runTool(kBinary, {c.option, "living.cfg"}, dir.path);
    EXPECT_EQ(run.status, 0) << c.option;
    EXPECT_EQ(run.out + run.err, "") << c.option;
    EXPECT_EQ(filesIn(dir), (std::vector<std::string>{"living.cfg", c.file})) << c.option;
    EXPECT_EQ(readFile(dir.file(c.file)), expectedOutput(c.format)) << c.option;
  }
}

TEST(ExportRun, OutputPathAndStandardOutput) {
  TempDir dir;
  writeFile(dir.file("living.cfg"), smallConfig().bytes);
  ToolRun run = runTool(kBinary, {"--format=json", "-o", "codes.jsonl", "living.cfg"}, dir.path);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(readFile(dir.file("codes.jsonl")), expectedOutput(OutputFormat::kJson));

  run = runTool(kBinary, {"--format=lirc", "living.cfg", "--output=-"}, dir.path);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, expectedOutput(OutputFormat::kLirc));
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(filesIn(dir), (std::vector<std::string>{"codes.jsonl", "living.cfg"}));
}

// The report through options is the report without them, byte for byte, in a
// file of any name and on standard output.
TEST(ExportRun, ReportByOptionIsThePlainReport) {
  TempDir dir;
  writeFile(dir.file("living.cfg"), smallConfig().bytes);
  ToolRun run = runTool(kBinary, {"living.cfg"}, dir.path);
  ASSERT_EQ(run.status, 0);
  const std::string plain = readFile(dir.file("living.txt"));
  run = runTool(kBinary, {"--format=report", "--output", "other.tsv", "living.cfg"}, dir.path);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(readFile(dir.file("other.tsv")), plain);
  run = runTool(kBinary, {"-o-", "living.cfg"}, dir.path);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, plain);
}

// With the output on standard output, a failure's message goes to standard
// error, and standard output stays empty.
TEST(ExportRun, MessagesGoToStandardErrorWhenTheOutputIsStandardOutput) {
  TempDir dir;
  ToolRun run = runTool(kBinary, {"-o", "-", "missing.cfg"}, dir.path);
  EXPECT_EQ(run.status, kFailedStatus);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, withHostLineEnds("Can't open input file: \"missing.cfg\"\n"));

  // The binary alone in a folder, without its decoder library.
  const std::string alone = dir.file(std::filesystem::path(kBinary).filename().string());
  std::filesystem::copy_file(kBinary, alone);
  run = runTool(alone, {"--format=json", "-o", "-", "missing.cfg"}, dir.path);
  EXPECT_EQ(run.status, kFailedStatus);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err.rfind("Failed to load ", 0), 0u) << run.err;
}

TEST(ExportRun, NoOutputPathMayNameTheInput) {
  TempDir dir;
  writeFile(dir.file("codes.json"), smallConfig().bytes);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--format=json", "codes.json"},
        std::vector<std::string>{"-o", "codes.json", "codes.json"},
        std::vector<std::string>{"--format=lirc", "--output=./codes.json", "codes.json"}}) {
    const ToolRun run = runTool(kBinary, args, dir.path);
    EXPECT_EQ(run.status, kFailedStatus) << args[1];
    EXPECT_EQ(run.out.rfind("Refusing to overwrite input file: \"", 0), 0u) << run.out;
  }
  const std::vector<uint8_t> input = smallConfig().bytes;
  EXPECT_EQ(readFile(dir.file("codes.json")), std::string(input.begin(), input.end()));
}

TEST(ExportRun, HelpAndVersionOnStandardOutput) {
  TempDir dir;
  ToolRun run = runTool(kBinary, {"--help"}, dir.path);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, withHostLineEnds(usageText()));
  EXPECT_EQ(run.err, "");
  run = runTool(kBinary, {"--version"}, dir.path);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, withHostLineEnds(versionText()));
  EXPECT_TRUE(std::filesystem::is_empty(dir.path));
}

// With an option among them, a bad command line gives its reason and the
// whole usage; without one, the usage line alone, as it always was.
TEST(ExportRun, BadCommandLineGivesReasonAndUsage) {
  TempDir dir;
  struct Case {
    std::vector<std::string> args;
    std::string reason;
  };
  const Case cases[] = {
      {{"--format=json"}, "no FILE given"},
      {{"--format=json", "a.cfg", "b.cfg"}, "more than one FILE given"},
      {{"--colour", "a.cfg"}, "unknown option \"--colour\""},
      {{"a.cfg", "-o"}, "option -o needs a value"},
  };
  for (const Case& c : cases) {
    const ToolRun run = runTool(kBinary, c.args, dir.path);
    EXPECT_EQ(run.status, 1) << c.reason;
    EXPECT_EQ(run.out, "") << c.reason;
    EXPECT_EQ(run.err, withHostLineEnds("remtab: " + c.reason + "\n" + usageText()));
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir.path));
}

}  // namespace

// One row alone, as the browser page asks for a code: that row of the JSON,
// and only that row's code in a sending format.
TEST(ExportRun, OneRowAlone) {
  const BuiltImage image = smallConfig();
  const ConfigImage config{image.bytes.data(), static_cast<uint32_t>(image.bytes.size())};
  const DecoderLibrary decoder = decoderAt(builtFile(REMTAB_DECODER));
  std::string whole, one;
  writeOutput(config, decoder, OutputFormat::kJson, nullptr, &whole);
  writeOutput(config, decoder, OutputFormat::kJson, nullptr, &one, 1);
  EXPECT_EQ(one, whole.substr(whole.find('\n') + 1));
  writeOutput(config, decoder, OutputFormat::kFlipper, nullptr, &one, 0);
  EXPECT_EQ(std::count(one.begin(), one.end(), '#'), 1) << one;
  EXPECT_NE(one.find("name: TV_action_1\ntype: parsed\nprotocol: RC5\n"), std::string::npos) << one;
  writeOutput(config, decoder, OutputFormat::kFlipper, nullptr, &one, 1);
  EXPECT_EQ(one, "Filetype: IR signals file\nVersion: 1\n");
}
