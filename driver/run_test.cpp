// The whole tool as a user runs it: arguments, messages, statuses, the files
// it leaves behind. The report and the console are text-mode streams, so every
// expected text goes through withHostLineEnds.
#include "driver/run.h"

#include <gtest/gtest.h>
#if !defined(_WIN32)
#include <sys/stat.h>
#endif

#include <filesystem>
#include <random>

#include "driver/report_path.h"
#include "examples/demo.h"
#include "platform/platform.h"
#include "testing/image_builder.h"
#include "testing/report_rows.h"
#include "testing/tool_runner.h"

namespace {

// The tests run this built program, or a copy of it, inside a temporary directory. Input names are
// therefore relative to that directory, and messages can be compared with the short names as they
// were passed.
const std::string kBinary = builtFile(REMTAB_BINARY);
#if defined(_WIN32)
// Spelled out here rather than taken from decoderLibraryName(), which the tool's message uses, so
// a renamed library has to be changed in both places.
const std::string kDecoderLibrary = "Burstlex.dll";
#else
const std::string kDecoderLibrary = "libburstlex.so";
#endif
// Seventeen columns, so sixteen tabs. RandomBytesGiveWellFormedRows counts on that number for
// every row.
const std::string kHeader =
    "Protocol\tDevice\tSubDev\tOBC\tEFC\tMisc\tDecode\tUDB\tFunction\tSequence\tKey\tPanel\t"
    "DevName\tTop\tFreq\tOnce\tRept\n";

// The smallest configuration that yields a row: one device in list H, one unnamed key slot, one
// code without a once part and with one repeat pair.
BuiltImage smallConfig() {
  ImageBuilder b;
  const int tv = b.device(TopList::H, "TV");
  b.keySlot(tv, 0, b.actionList({irAction(b.irCode("Power", 0x1234, 0, {}, {1, 2}))}));
  return b.build();
}

// Neither argument list holds an option, so the short usage line is expected instead of the reason
// and the whole usage. The directory stays empty because a bad command line returns before any
// file is touched.
TEST(Run, WrongArgumentCountPrintsUsage) {
  TempDir dir;
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, std::vector<std::string>{"a.cfg", "b.cfg"}}) {
    const ToolRun run = runTool(kBinary, args, dir.path);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, withHostLineEnds("use: remtab filename\n"));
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
  // Comparing the whole file shows that nothing of the older report survives. The Protocol cell
  // lists type 1234, carrier 0000, 0000 once pairs, 0001 repeat pair, then the words 0001 and
  // 0002.
  EXPECT_EQ(readFile(dir.file("living.txt")),
            withHostLineEnds(kHeader +
                             rowOf({{Protocol, "1234 0000 0000 0001 0001 0002"},
                                    {Function, "Power"},
                                    {Key, "{action}"},
                                    {DevName, "TV"},
                                    {Top, "H"}}) +
                             "\n"));
}

// A length of 0 is no read error: readInput still allocates one byte, and a read of 0 bytes
// matches the length.
TEST(Run, EmptyInputGivesTheHeaderAlone) {
  TempDir dir;
  writeFile(dir.file("remote"), std::string());
  EXPECT_EQ(runTool(kBinary, {"remote"}, dir.path).status, 0);
  EXPECT_EQ(readFile(dir.file("remote.txt")), withHostLineEnds(kHeader));
}

// The file holds exactly what the walk wrote, with the host's line ends (CR LF
// on Windows) as the only difference; the input reaches the walk byte for byte
// (a text-mode read on Windows would turn CR LF into LF and stop at Ctrl-Z).
TEST(Run, ReportFileIsTheWalkWithHostLineEnds) {
  // The test loads the decoder itself so that reportOf decodes learned codes as the tool does. The
  // entry point is valid only while the library is loaded, so it is closed after the last case.
  void* library = openLibrary(builtFile(REMTAB_DECODER).c_str());
  ASSERT_NE(library, nullptr);
  const auto decoder = reinterpret_cast<BurstlexEntry>(findSymbol(library, "Burstlex"));
  ASSERT_NE(decoder, nullptr);
  ImageBuilder b;
  const int tv = b.device(TopList::H, std::string("TV\r\n\x1A\r"));
  // The carrier word 0x0D0A consists of the bytes CR and LF, which puts line-end bytes in the
  // code's data as well as in the names.
  b.keySlot(tv, 0, b.actionList({irAction(b.irCode("Po\x1Awer\n", 0x1234, 0x0D0A, {13, 10}, {}))}));
  const struct {
    const char* name;
    BuiltImage image;
  } cases[] = {{"demo", buildDemo()}, {"line-end and Ctrl-Z bytes", b.build()}};
  for (const auto& [name, image] : cases) {
    TempDir dir;
    writeFile(dir.file("living.cfg"), image.bytes);
    const ToolRun run = runTool(kBinary, {"living.cfg"}, dir.path);
    EXPECT_EQ(run.status, 0) << name;
    EXPECT_EQ(run.out + run.err, "") << name;
    // A plain comparison inside EXPECT_TRUE names the failing case without printing two whole
    // reports.
    EXPECT_TRUE(readFile(dir.file("living.txt")) == withHostLineEnds(reportOf(image, decoder)))
        << name;
  }
  closeLibrary(library);
}

// The input does not exist either, yet the message names the library: runRemtab loads the decoder
// before it looks at the input.
TEST(Run, MissingDecoderLibraryComesFirst) {
  TempDir dir;
  const std::string alone = dir.file(std::filesystem::path(kBinary).filename().string());
  std::filesystem::copy_file(kBinary, alone);
  const ToolRun run = runTool(alone, {"missing.cfg"}, dir.path);
  EXPECT_EQ(run.status, kFailedStatus);
  EXPECT_EQ(run.out, withHostLineEnds("Failed to load " + kDecoderLibrary + "\n"));
  EXPECT_FALSE(fileExists(dir.file("missing.txt")));
}

TEST(Run, InputThatIsNotARegularFile) {
  TempDir dir;
  std::filesystem::create_directory(dir.file("folder.cfg"));
  std::vector<std::string> inputs = {"missing.cfg", "folder.cfg"};
#if defined(_WIN32)
  inputs.push_back("NUL");  // a device; its report path NUL.txt names that device too
#else
  // Nothing ever writes to this FIFO, so a tool that opened it for reading would hang here instead
  // of failing.
  ASSERT_EQ(mkfifo(dir.file("pipe.cfg").c_str(), 0600), 0);
  inputs.push_back("pipe.cfg");
#endif
  for (const std::string& input : inputs) {
    const ToolRun run = runTool(kBinary, {input}, dir.path);
    EXPECT_EQ(run.status, kFailedStatus) << input;
    EXPECT_EQ(run.out, withHostLineEnds("Can't open input file: \"" + input + "\"\n"));
  }
  // No report may be left behind, because the input is read before the output is created.
  EXPECT_FALSE(fileExists(dir.file("missing.txt")) || fileExists(dir.file("folder.txt")) ||
               fileExists(dir.file("pipe.txt")));
}

// The names cover both checks in runRemtab. For living.txt the report path equals the input path
// as text; the other names differ from their report path and are caught only because both lead to
// the same existing file.
TEST(Run, RefusesToOverwriteTheInput) {
  TempDir dir;
  const BuiltImage config = smallConfig();
  writeFile(dir.file("living.txt"), config.bytes);
  writeFile(dir.file("hard.cfg"), config.bytes);
  std::filesystem::create_hard_link(dir.file("hard.cfg"), dir.file("hard.txt"));
  std::vector<std::string> names = {"living.txt", "hard.cfg"};
#if defined(_WIN32)
  // File names are case-insensitive: the report path Upper.txt names Upper.TXT.
  writeFile(dir.file("Upper.TXT"), config.bytes);
  names.push_back("Upper.TXT");
#else
  // (Symbolic links on Windows need a privilege that a test cannot count on.)
  std::filesystem::create_symlink("soft.txt", dir.file("soft.cfg"));
  // The link soft.cfg dangles until this line creates its target, which is also the report path
  // for soft.cfg.
  writeFile(dir.file("soft.txt"), config.bytes);
  names.push_back("soft.cfg");
#endif
  for (const std::string& name : names) {
    const ToolRun run = runTool(kBinary, {name}, dir.path);
    const std::string report = reportPathFor(name);
    EXPECT_EQ(run.status, kFailedStatus) << name;
    EXPECT_EQ(run.out, withHostLineEnds("Refusing to overwrite input file: \"" + report + "\"\n"));
    // The report path leads to the input's own data, so this shows that the refusal came before
    // the file was opened for writing and emptied.
    EXPECT_EQ(readFile(dir.file(report)), std::string(config.bytes.begin(), config.bytes.end()));
  }
}

// The input is valid and the directory living.txt is a different file from it, so the run passes
// the overwrite check and fails only on opening the output.
TEST(Run, ReportThatCannotBeCreated) {
  TempDir dir;
  writeFile(dir.file("living.cfg"), smallConfig().bytes);
  std::filesystem::create_directory(dir.file("living.txt"));
  const ToolRun run = runTool(kBinary, {"living.cfg"}, dir.path);
  EXPECT_EQ(run.status, kFailedStatus);
  EXPECT_EQ(run.out, withHostLineEnds("Can't create output file: \"living.txt\"\n"));
}

TEST(Run, RandomBytesGiveWellFormedRows) {
  TempDir dir;
  // The fixed seed gives the same bytes on every run and platform, so a failure can be repeated.
  std::mt19937 random(7);
  std::vector<uint8_t> bytes(1 << 20);
  for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(random());
  for (uint32_t offset : {48u, 52u, 56u}) {  // make sure the lists lead somewhere
    bytes[offset] = 0;
    // Read as a big-endian 32-bit word, the offset is at most 0x000FFFFF, the last byte of this 1
    // MiB file.
    bytes[offset + 1] = static_cast<uint8_t>(random() & 0x0F);
  }
  writeFile(dir.file("noise.cfg"), bytes);
  const ToolRun run = runTool(kBinary, {"noise.cfg"}, dir.path);
  // Faults inside the configuration become rows of the report, so even noise ends with status 0.
  EXPECT_EQ(run.status, 0);
  const std::string report = readFile(dir.file("noise.txt"));
  EXPECT_EQ(report.rfind(withHostLineEnds(kHeader), 0), 0u);
  for (const std::string& row : reportRows(report)) {
    // A tab taken raw from a random name would add a column and break this count.
    ASSERT_EQ(std::count(row.begin(), row.end(), '\t'), 16) << row;
  }
}

}  // namespace
