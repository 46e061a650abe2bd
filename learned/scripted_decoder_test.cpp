// The built tool with the scripted decoder library in place of the real one:
// the library is found by its bare name and called as the contract says, and
// its answers become the report's rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "testing/decoders/decoder_script.h"
#include "testing/predefined_test_rows.h"
#include "testing/tool_runner.h"

namespace {

const std::string kBinary = builtFile(REMTAB_BINARY);
const std::string kLibraryDir = builtFile(SCRIPTED_DECODER_DIR);
const std::string kNoEntryLibraryDir = builtFile(NO_ENTRY_DECODER_DIR);
const std::string kPresets = "-1 -1 -1 -1 -1 -1 -1 [] [] []";
const std::vector<uint16_t> kBursts = {0x10, 0x18, 0x60, 0x10, 0x10, 0x18, 0x10, 0x60};
const std::vector<int32_t> kDurations = {420, 631, 2524, 420, 420, 631, 420, 2524};

// Runs the tool on living.cfg holding `codes` (one key list of device "TV"),
// the scripted library giving `answers`. Answers the report's rows and the
// calls the library recorded.
struct ScriptedRun {
  std::vector<std::string> rows;
  std::vector<DecoderCall> calls;
  ToolRun run;
};

// The variable that names the scripted library's answers, set for one run.
struct ScriptVariable {
  explicit ScriptVariable(const std::string& path) { setVariable(path.c_str()); }
  ~ScriptVariable() { setVariable(nullptr); }
  static void setVariable(const char* value) {
#if defined(_WIN32)
    _putenv_s("REMTAB_DECODER_SCRIPT", value != nullptr ? value : "");
#else
    if (value != nullptr) {
      setenv("REMTAB_DECODER_SCRIPT", value, 1);
    } else {
      unsetenv("REMTAB_DECODER_SCRIPT");
    }
#endif
  }
};

// The tool to run with the scripted library. On POSIX the built one, with
// LD_LIBRARY_PATH at the library's folder. Windows looks in the program's own
// folder first, so there a copy of the tool goes beside a copy of the library.
std::string toolWithLibrary(const TempDir& dir, const std::string& libraryDir,
                            std::string* libraryPath) {
#if defined(_WIN32)
  namespace fs = std::filesystem;
  const std::string tool = dir.file(fs::path(kBinary).filename().string());
  fs::copy_file(kBinary, tool);
  fs::copy_file(fs::path(libraryDir) / "Burstlex.dll", dir.file("Burstlex.dll"));
  libraryPath->clear();
  return tool;
#else
  (void)dir;
  *libraryPath = libraryDir;
  return kBinary;
#endif
}

std::string withoutCarriageReturns(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
  return text;
}

ScriptedRun runScripted(const std::vector<TestCode>& codes,
                        const std::vector<ScriptedAnswer>& answers) {
  ImageBuilder b;
  const int tv = b.device(TopList::H, "TV");
  std::vector<ActionEntry> actions;
  for (const TestCode& code : codes) {
    actions.push_back(irAction(b.irCode("code", code.type, code.carrier, code.once, code.repeat)));
  }
  b.keySlot(tv, 0, b.actionList(actions));

  TempDir dir;
  writeFile(dir.file("living.cfg"), b.build().bytes);
  writeFile(dir.file("script"), answersText(answers));
  std::string libraryPath;
  const std::string tool = toolWithLibrary(dir, kLibraryDir, &libraryPath);
  ScriptedRun result;
  {
    const ScriptVariable variable(dir.file("script"));
    result.run = runTool(tool, {"living.cfg"}, dir.path, libraryPath);
  }
  result.rows = reportRows(withoutCarriageReturns(readFile(dir.file("living.txt"))));
  result.calls = parseCalls(readFile(dir.file("script.calls")));
  return result;
}

ScriptedAnswer answer(const char* protocol, int32_t context0, int32_t context1) {
  ScriptedAnswer a;
  a.protocol = protocol;
  a.context[0] = context0;
  a.context[1] = context1;
  return a;
}

std::string learnedRow(Fields fields, int sequence, const char* freq) {
  fields.push_back({Freq, freq});
  fields.push_back({Once, "4"});
  fields.push_back({Rept, "0"});
  return codeRow(0, fields, sequence);
}

TEST(ScriptedDecoder, CallsAndRowsThroughTheBuiltTool) {
  ScriptedAnswer full = answer("NEC1", 17, 196608);
  full.device = 4;
  full.subdevice = -1;
  full.obc = 18;
  full.hex[0] = 0;
  full.hex[1] = 1;
  full.misc = "m";
  full.error = "e";
  ScriptedAnswer refusal = answer("", 99, 99);
  refusal.misc = "dropped";
  const ScriptedRun s =
      runScripted({{0x0000, 0x006D, kBursts, {}}, {0x0001, 0x006D, kBursts, {}}},
                  {full, answer("RC5", 3, -65536), refusal, answer("Sony12", 1, 2), refusal});
  EXPECT_EQ(s.run.status, 0);
  EXPECT_EQ(s.run.out + s.run.err, "");
  EXPECT_EQ(s.rows, (std::vector<std::string>{
                        learnedRow({{Protocol, "NEC1"},
                                    {Device, "4"},
                                    {OBC, "18"},
                                    {EFC, "018_010"},
                                    {Misc, "m {e}"},
                                    {Decode, "17_8"}},
                                   1, "38.0289"),
                        learnedRow({{Protocol, "RC5"}, {Decode, "3_65540"}}, 1, "38.0289"),
                        learnedRow({{Protocol, "Sony12"}}, 2, "0"),
                    }));

  struct Expected {
    int32_t context0, context1, hz;
  };
  const Expected expected[] = {
      {0, 0, 38028}, {17, 196608, 38028}, {3, -65536, 38028}, {0, 0, 0}, {1, 2, 0}};
  ASSERT_EQ(s.calls.size(), 5u);
  for (size_t i = 0; i < s.calls.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(s.calls[i].context[0], expected[i].context0);
    EXPECT_EQ(s.calls[i].context[1], expected[i].context1);
    EXPECT_EQ(s.calls[i].frequencyHz, expected[i].hz);
    EXPECT_EQ(s.calls[i].once, 4);
    EXPECT_EQ(s.calls[i].repeat, 0);
    EXPECT_EQ(s.calls[i].durations, kDurations);
    EXPECT_EQ(s.calls[i].presets, kPresets);
  }
}

TEST(ScriptedDecoder, TwentyDecodesThenTheToolStops) {
  std::vector<ScriptedAnswer> answers;
  for (int i = 0; i < 21; ++i) answers.push_back(answer("D", i, 0));
  const ScriptedRun s = runScripted({{0x0000, 0x006D, kBursts, {}}}, answers);
  EXPECT_EQ(s.rows.size(), 20u);
  EXPECT_EQ(s.rows.back(), learnedRow({{Protocol, "D"}, {Decode, "19_5"}}, 0, "38.0289"));
  EXPECT_EQ(s.calls.size(), 20u);
}

// A library of the right name that lacks the entry point is no decoder: the
// run stops before it reads the input, and writes no report.
TEST(ScriptedDecoder, LibraryWithoutTheEntryPointFailsToLoad) {
  TempDir dir;
  writeFile(dir.file("living.cfg"), std::vector<uint8_t>(64, 0));
  std::string libraryPath;
  const std::string tool = toolWithLibrary(dir, kNoEntryLibraryDir, &libraryPath);
  const ToolRun run = runTool(tool, {"living.cfg"}, dir.path, libraryPath);
#if defined(_WIN32)
  const std::string library = "Burstlex.dll";
#else
  const std::string library = "libburstlex.so";
#endif
  EXPECT_EQ(run.out, withHostLineEnds("Failed to load " + library + "\n"));
  EXPECT_EQ(run.status, kFailedStatus);
  EXPECT_FALSE(fileExists(dir.file("living.txt")));
}

}  // namespace
