// The whole tool as a user runs it: arguments, messages, statuses, the files
// it leaves behind.
#include "driver/run.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include "driver/report_path.h"
#include "testing/image_builder.h"
#include "testing/report_rows.h"
#include "testing/tool_runner.h"

namespace {

const std::string kBinary = REMTAB_BINARY;
const std::string kHeader =
    "Protocol\tDevice\tSubDev\tOBC\tEFC\tMisc\tDecode\tUDB\tFunction\tSequence\tKey\tPanel\t"
    "DevName\tTop\tFreq\tOnce\tRept\n";

BuiltImage smallConfig() {
  ImageBuilder b;
  const int tv = b.device(TopList::H, "TV");
  b.keySlot(tv, 0, b.actionList({irAction(b.irCode("Power", 0x1234, 0, {}, {1, 2}))}));
  return b.build();
}

TEST(Run, WrongArgumentCountPrintsUsage) {
  TempDir dir;
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, std::vector<std::string>{"a.cfg", "b.cfg"}}) {
    const ToolRun run = runTool(kBinary, args, dir.path);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "use: remtab filename\n");
    EXPECT_EQ(run.out, "");
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir.path));
}

TEST(Run, WritesTheReportBesideTheInput) {
  TempDir dir;
  writeFile(dir.file("living.cfg"), smallConfig().bytes);
  writeFile(dir.file("living.txt"), std::string("an older report, longer than the new one\n"));
  const ToolRun run = runTool(kBinary, {"living.cfg"}, dir.path);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out + run.err, "");
  EXPECT_EQ(readFile(dir.file("living.txt")),
            kHeader +
                rowOf({{Protocol, "1234 0000 0000 0001 0001 0002"},
                       {Function, "Power"},
                       {Key, "{action}"},
                       {DevName, "TV"},
                       {Top, "H"}}) +
                "\n");
}

TEST(Run, EmptyInputGivesTheHeaderAlone) {
  TempDir dir;
  writeFile(dir.file("remote"), std::string());
  EXPECT_EQ(runTool(kBinary, {"remote"}, dir.path).status, 0);
  EXPECT_EQ(readFile(dir.file("remote.txt")), kHeader);
}

TEST(Run, MissingDecoderLibraryComesFirst) {
  TempDir dir;
  const std::string alone = dir.file("remtab");
  std::filesystem::copy_file(kBinary, alone);
  const ToolRun run = runTool(alone, {"missing.cfg"}, dir.path);
  EXPECT_EQ(run.status, 255);
  EXPECT_EQ(run.out, "Failed to load libburstlex.so\n");
  EXPECT_FALSE(fileExists(dir.file("missing.txt")));
}

TEST(Run, InputThatIsNotARegularFile) {
  TempDir dir;
  std::filesystem::create_directory(dir.file("folder.cfg"));
  ASSERT_EQ(mkfifo(dir.file("pipe.cfg").c_str(), 0600), 0);
  for (const char* input : {"missing.cfg", "folder.cfg", "pipe.cfg"}) {
    const ToolRun run = runTool(kBinary, {input}, dir.path);
    EXPECT_EQ(run.status, 255) << input;
    EXPECT_EQ(run.out, std::string("Can't open input file: \"") + input + "\"\n");
  }
  EXPECT_FALSE(fileExists(dir.file("missing.txt")) || fileExists(dir.file("folder.txt")) ||
               fileExists(dir.file("pipe.txt")));
}

TEST(Run, RefusesToOverwriteTheInput) {
  TempDir dir;
  const BuiltImage config = smallConfig();
  writeFile(dir.file("living.txt"), config.bytes);
  writeFile(dir.file("hard.cfg"), config.bytes);
  ASSERT_EQ(link(dir.file("hard.cfg").c_str(), dir.file("hard.txt").c_str()), 0);
  std::filesystem::create_symlink("soft.txt", dir.file("soft.cfg"));
  writeFile(dir.file("soft.txt"), config.bytes);
  for (const char* name : {"living.txt", "hard.cfg", "soft.cfg"}) {
    const ToolRun run = runTool(kBinary, {name}, dir.path);
    const std::string report = reportPathFor(name);
    EXPECT_EQ(run.status, 255) << name;
    EXPECT_EQ(run.out, "Refusing to overwrite input file: \"" + report + "\"\n");
    EXPECT_EQ(readFile(dir.file(report)), std::string(config.bytes.begin(), config.bytes.end()));
  }
}

TEST(Run, ReportThatCannotBeCreated) {
  TempDir dir;
  writeFile(dir.file("living.cfg"), smallConfig().bytes);
  std::filesystem::create_directory(dir.file("living.txt"));
  const ToolRun run = runTool(kBinary, {"living.cfg"}, dir.path);
  EXPECT_EQ(run.status, 255);
  EXPECT_EQ(run.out, "Can't create output file: \"living.txt\"\n");
}

TEST(Run, FailedWritesAreNoSuccessAndLeaveNoReport) {
  TempDir dir;
  writeFile(dir.file("living.cfg"), smallConfig().bytes);
  std::filesystem::create_symlink("/dev/full", dir.file("living.txt"));
  const ToolRun run = runTool(kBinary, {"living.cfg"}, dir.path);
  EXPECT_EQ(run.status, 255);
  EXPECT_EQ(run.out, "Error writing output file: \"living.txt\"\n");
  EXPECT_FALSE(fileExists(dir.file("living.txt")));
}

TEST(Run, RandomBytesGiveWellFormedRows) {
  TempDir dir;
  std::mt19937 random(7);
  std::vector<uint8_t> bytes(1 << 20);
  for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(random());
  for (uint32_t offset : {48u, 52u, 56u}) {  // make sure the lists lead somewhere
    bytes[offset] = 0;
    bytes[offset + 1] = static_cast<uint8_t>(random() & 0x0F);
  }
  writeFile(dir.file("noise.cfg"), bytes);
  const ToolRun run = runTool(kBinary, {"noise.cfg"}, dir.path);
  EXPECT_EQ(run.status, 0);
  const std::string report = readFile(dir.file("noise.txt"));
  EXPECT_EQ(report.rfind(kHeader, 0), 0u);
  for (const std::string& row : reportRows(report)) {
    ASSERT_EQ(std::count(row.begin(), row.end(), '\t'), 16) << row;
  }
}

}  // namespace
