// What a run leaves at the output path: a failed write never loses the
// previous output nor removes what the path names, a link stays a link, and
// devices and standard output are written where they are.
#include "driver/output_file.h"

#include <gtest/gtest.h>
#if !defined(_WIN32)
#include <sys/stat.h>
#endif

#include <algorithm>
#include <filesystem>

#include "examples/demo.h"
#include "testing/report_rows.h"
#include "testing/tool_runner.h"

namespace {

namespace fs = std::filesystem;

const std::string kBinary = builtFile(REMTAB_BINARY);

std::vector<std::string> filesIn(const TempDir& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir.path)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string demoReport() {
  return withHostLineEnds(reportOf(buildDemo(), decoderAt(builtFile(REMTAB_DECODER)).decode));
}

TEST(OutputFile, ReplacesTheOutputWholeAndLeavesNothingBeside) {
  TempDir dir;
  writeFile(dir.file("living.cfg"), buildDemo().bytes);
  writeFile(dir.file("living.txt"), std::string("the previous report\n"));
  const ToolRun run = runTool(kBinary, {"living.cfg"}, dir.path);
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(readFile(dir.file("living.txt")) == demoReport());
  EXPECT_EQ(filesIn(dir), (std::vector<std::string>{"living.cfg", "living.txt"}));
}

#if defined(_WIN32)
TEST(OutputFile, DeviceIsWrittenInPlace) {
  TempDir dir;
  writeFile(dir.file("living.cfg"), buildDemo().bytes);
  const ToolRun run = runTool(kBinary, {"living.cfg", "-o", "NUL"}, dir.path);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out + run.err, "");
  EXPECT_EQ(filesIn(dir), (std::vector<std::string>{"living.cfg"}));
}
#else

// The tool run by the shell with its file size limit at `blocks` 512-byte
// blocks, and the signal of going past it ignored: every write beyond the
// limit fails, as on a full disk.
ToolRun runWithFileSizeLimit(const TempDir& dir, const std::vector<std::string>& args, int blocks) {
  std::string command = "ulimit -f " + std::to_string(blocks) + " && trap '' XFSZ && exec \"$0\"";
  for (size_t i = 0; i < args.size(); ++i) command += " \"$" + std::to_string(i + 1) + "\"";
  std::vector<std::string> shellArgs = {"-c", command, kBinary};
  shellArgs.insert(shellArgs.end(), args.begin(), args.end());
  return runTool("/bin/sh", shellArgs, dir.path);
}

bool isLink(const std::string& path) {
  return fs::is_symlink(fs::symlink_status(path));
}

TEST(OutputFile, FailedWriteKeepsThePreviousOutputAndTheLink) {
  const std::string previous = "the previous report\n";
  struct Case {
    const char* output;  // -o, or empty: the derived path
    const char* shown;
  };
  for (const Case c : {Case{"", "living.txt"}, Case{"link.txt", "link.txt"}}) {
    TempDir dir;
    writeFile(dir.file("living.cfg"), buildDemo().bytes);
    writeFile(dir.file("living.txt"), previous);
    fs::permissions(dir.file("living.txt"), fs::perms(0640));
    fs::create_symlink("living.txt", dir.file("link.txt"));
    std::vector<std::string> args = {"living.cfg"};
    if (*c.output != '\0') args.insert(args.end(), {"-o", c.output});
    const ToolRun run = runWithFileSizeLimit(dir, args, 2);
    EXPECT_EQ(run.status, kFailedStatus) << c.shown;
    EXPECT_EQ(run.out, std::string("Error writing output file: \"") + c.shown + "\"\n");
    EXPECT_EQ(readFile(dir.file("living.txt")), previous) << c.shown;
    EXPECT_TRUE(isLink(dir.file("link.txt"))) << c.shown;
    EXPECT_EQ(filesIn(dir), (std::vector<std::string>{"link.txt", "living.cfg", "living.txt"}));

    // The same run without the limit replaces the file the link leads to.
    EXPECT_EQ(runTool(kBinary, args, dir.path).status, 0) << c.shown;
    EXPECT_TRUE(readFile(dir.file("living.txt")) == demoReport()) << c.shown;
    EXPECT_TRUE(isLink(dir.file("link.txt"))) << c.shown;
    EXPECT_EQ(fs::status(dir.file("living.txt")).permissions(), fs::perms(0640)) << c.shown;
    EXPECT_EQ(filesIn(dir), (std::vector<std::string>{"link.txt", "living.cfg", "living.txt"}));
  }
}

TEST(OutputFile, LinkToNothingYetCreatesItsTarget) {
  TempDir dir;
  writeFile(dir.file("living.cfg"), buildDemo().bytes);
  fs::create_symlink("reports/living.txt", dir.file("living.txt"));
  fs::create_directory(dir.file("reports"));
  EXPECT_EQ(runTool(kBinary, {"living.cfg"}, dir.path).status, 0);
  EXPECT_TRUE(isLink(dir.file("living.txt")));
  EXPECT_TRUE(readFile(dir.file("reports/living.txt")) == demoReport());
}

// A device, directly or through a link, and standard output by its names in
// /dev and /proc: written in place, never removed, whether the write fails or not.
TEST(OutputFile, DevicesAndStandardOutputAreWrittenInPlace) {
  TempDir dir;
  writeFile(dir.file("living.cfg"), buildDemo().bytes);
  fs::create_symlink("/dev/full", dir.file("living.txt"));
  ToolRun run = runTool(kBinary, {"living.cfg"}, dir.path);
  EXPECT_EQ(run.status, kFailedStatus);
  EXPECT_EQ(run.out, "Error writing output file: \"living.txt\"\n");
  EXPECT_TRUE(isLink(dir.file("living.txt")));

  run = runTool(kBinary, {"living.cfg", "-o", "/dev/full"}, dir.path);
  EXPECT_EQ(run.status, kFailedStatus);
  EXPECT_EQ(run.out, "Error writing output file: \"/dev/full\"\n");
  EXPECT_TRUE(fs::is_character_file("/dev/full"));

  run = runTool(kBinary, {"living.cfg", "-o", "/dev/null"}, dir.path);
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(fs::is_character_file("/dev/null"));

  // The runner's standard output is a regular file: it must not be replaced
  // by a new one (which the runner would never read).
  for (const char* name : {"/dev/stdout", "/proc/self/fd/1"}) {
    run = runTool(kBinary, {"living.cfg", "-o", name}, dir.path);
    EXPECT_EQ(run.status, 0) << name;
    EXPECT_TRUE(run.out == demoReport()) << name;
  }
  EXPECT_EQ(filesIn(dir), (std::vector<std::string>{"living.cfg", "living.txt"}));
}

TEST(OutputFile, FifoIsWrittenInPlace) {
  TempDir dir;
  writeFile(dir.file("living.cfg"), buildDemo().bytes);
  ASSERT_EQ(mkfifo(dir.file("pipe.txt").c_str(), 0600), 0);
  // The shell reads the FIFO into a file while the tool writes it.
  const ToolRun run =
      runTool("/bin/sh",
              {"-c", "cat pipe.txt >copy.txt & \"$0\" living.cfg -o pipe.txt; s=$?; wait; exit $s",
               kBinary},
              dir.path);
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(fs::is_fifo(dir.file("pipe.txt")));
  EXPECT_TRUE(readFile(dir.file("copy.txt")) == demoReport());
}
#endif

}  // namespace
