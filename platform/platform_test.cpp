// The platform layer as a user meets it through the whole tool: configuration
// files named in any script, in folders with spaces and accents, their reports
// beside them under the derived names, messages that show those names as
// typed, and a decoder library that is never taken from the current folder.
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "testing/image_builder.h"
#include "testing/report_rows.h"
#include "testing/signal_encoder.h"
#include "testing/tool_runner.h"

namespace {

namespace fs = std::filesystem;

const std::string kBinary = builtFile(REMTAB_BINARY);
const std::string kPlantedDecoderDir = builtFile(PLANTED_DECODER_DIR);

// A predefined code and a learned NEC1 code: the learned one's row tells which
// decoder library read it.
BuiltImage twoCodes() {
  signal_encoder::LearnedCode nec;
  signal_encoder::encodeLearnedCode("NEC1", {4, 7, 18}, {}, &nec);
  const auto split = nec.words.begin() + 2 * nec.once_pairs;
  ImageBuilder b;
  const int tv = b.device(TopList::H, "TV");
  b.keySlot(
      tv, 0,
      b.actionList({irAction(b.irCode("Power", 0x1234, 0, {}, {1, 2})),
                    irAction(b.irCode("Mute", 0x0000, nec.carrier_word, {nec.words.begin(), split},
                                      {split, nec.words.end()}))}));
  return b.build();
}

// The report file the tool writes for `image` with the real decoder library.
std::string reportWithTheRealDecoder(const BuiltImage& image) {
  void* library = openLibrary(builtFile(REMTAB_DECODER).c_str());
  EXPECT_NE(library, nullptr);
  if (library == nullptr) return "";
  const auto decoder = reinterpret_cast<BurstlexEntry>(findSymbol(library, "Burstlex"));
  const std::string report = reportOf(image, decoder);
  closeLibrary(library);
  EXPECT_NE(report.find("\nNEC1\t4\t7\t18\t"), std::string::npos) << report;
  return withHostLineEnds(report);
}

// Every file below `dir`, as a path relative to it in UTF-8.
std::set<std::string> filesBelow(const TempDir& dir) {
  std::set<std::string> files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(fs::u8path(dir.path))) {
    if (entry.is_regular_file()) {
      files.insert(entry.path().lexically_relative(fs::u8path(dir.path)).generic_u8string());
    }
  }
  return files;
}

TEST(FileNames, ReadAndWrittenUnderTheirOwnNames) {
  const BuiltImage image = twoCodes();
  const std::string expected = reportWithTheRealDecoder(image);
  TempDir dir;
  fs::create_directory(fs::u8path(dir.file("Café au lait")));
  fs::create_directory(fs::u8path(dir.file("Crème.brûlée")));
  const struct {
    std::string input;  // relative to `dir`
    std::string report;
    bool absolute;  // given to the tool as an absolute path, else from `dir`
  } cases[] = {
      {"кухня.cfg", "кухня.txt", false},
      {"Σαλόνι.cfg", "Σαλόνι.txt", false},
      {"台所.cfg", "台所.txt", false},
      {"living room.cfg", "living room.txt", false},
      {"Café au lait/пульт 2.cfg", "Café au lait/пульт 2.txt", false},
      {"Café au lait/σαλόνι", "Café au lait/σαλόνι.txt", false},
      {"Crème.brûlée/寝室", "Crème.txt", false},  // the last "." is in the folder's name
      {"Café au lait/Ωμέγα.cfg", "Café au lait/Ωμέγα.txt", true},
  };
  std::set<std::string> files;
  for (const auto& [input, report, absolute] : cases) {
    writeFile(dir.file(input), image.bytes);
    const ToolRun run = runTool(kBinary, {absolute ? dir.file(input) : input}, dir.path);
    EXPECT_EQ(run.status, 0) << input;
    EXPECT_EQ(run.out + run.err, "") << input;
    EXPECT_TRUE(readFile(dir.file(report)) == expected) << input;
    files.insert(input);
    files.insert(report);
  }
  // Nothing written under a name cut down to the code page ("?????.txt").
  EXPECT_EQ(filesBelow(dir), files);
}

TEST(FileNames, MessagesShowThePathAsTyped) {
  const BuiltImage image = twoCodes();
  const std::string bytes(image.bytes.begin(), image.bytes.end());
  TempDir dir;
  writeFile(dir.file("заметки.txt"), bytes);
  writeFile(dir.file("ζεύγος.cfg"), bytes);
  fs::create_hard_link(fs::u8path(dir.file("ζεύγος.cfg")), fs::u8path(dir.file("ζεύγος.txt")));
  writeFile(dir.file("台所.cfg"), bytes);
  fs::create_directory(fs::u8path(dir.file("台所.txt")));
  const struct {
    std::string input;
    std::string message;
  } cases[] = {
      {"кухня.cfg", "Can't open input file: \"кухня.cfg\"\n"},
      {"заметки.txt", "Refusing to overwrite input file: \"заметки.txt\"\n"},
      {"ζεύγος.cfg", "Refusing to overwrite input file: \"ζεύγος.txt\"\n"},  // a hard link
      {"台所.cfg", "Can't create output file: \"台所.txt\"\n"},
  };
  for (const auto& [input, message] : cases) {
    const ToolRun run = runTool(kBinary, {input}, dir.path);
    EXPECT_EQ(run.status, kFailedStatus) << input;
    EXPECT_EQ(run.out, withHostLineEnds(message));
  }
  EXPECT_TRUE(readFile(dir.file("заметки.txt")) == bytes);
  EXPECT_TRUE(readFile(dir.file("ζεύγος.txt")) == bytes);
}

// A decoder library of the right name in the folder the tool runs in (say a
// downloaded archive of configurations), or in a folder on PATH, is never
// loaded: not when the real one is beside the program, and not when it is
// missing, which fails as it always does.
TEST(DecoderSearch, NeverFromTheCurrentFolderOrPath) {
  const BuiltImage image = twoCodes();
  const std::string expected = reportWithTheRealDecoder(image);
  const std::string planted = (fs::u8path(kPlantedDecoderDir) / decoderLibraryName()).u8string();
  // A copy of the program with no decoder library beside it, nor in ../lib.
  TempDir alone;
  fs::create_directory(fs::u8path(alone.file("bin")));
  const std::string aloneBinary = alone.file("bin/" + fs::u8path(kBinary).filename().u8string());
  fs::copy_file(fs::u8path(kBinary), fs::u8path(aloneBinary));
#if defined(_WIN32)
  const char pathSeparator = ';';
#else
  const char pathSeparator = ':';
#endif
  const char* path = std::getenv("PATH");
  for (const bool onPath : {false, true}) {
    TempDir work, pathFolder;
    const std::string plantedFolder = onPath ? pathFolder.path : work.path;
    fs::copy_file(fs::u8path(planted), fs::u8path(plantedFolder) / decoderLibraryName());
    const Environment environment = {
        {"PATH", plantedFolder + pathSeparator + (path != nullptr ? path : "")}};
    writeFile(work.file("living.cfg"), image.bytes);
    const std::string where = onPath ? "on PATH" : "in the current folder";

    ToolRun run = runTool(kBinary, {"living.cfg"}, work.path, "", environment);
    EXPECT_EQ(run.status, 0) << where;
    EXPECT_TRUE(readFile(work.file("living.txt")) == expected) << where;
    removeFile(work.file("living.txt").c_str());

    run = runTool(aloneBinary, {"living.cfg"}, work.path, "", environment);
    EXPECT_EQ(run.status, kFailedStatus) << where;
    EXPECT_EQ(run.out,
              withHostLineEnds(std::string("Failed to load ") + decoderLibraryName() + "\n"))
        << where;
    EXPECT_FALSE(fileExists(work.file("living.txt"))) << where;
  }
}

}  // namespace
