// The committed demo configuration is the one the demo program writes, it
// shows every kind of structural fault, and its learned codes decode.
#include "examples/demo.h"

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "testing/report_rows.h"
#include "testing/tool_runner.h"

namespace {

TEST(Demo, CommittedFileIsUpToDate) {
  const BuiltImage demo = buildDemo();
  EXPECT_TRUE(readFile(std::string(REMTAB_SOURCE_DIR) + "/examples/demo.cfg") ==
              std::string(demo.bytes.begin(), demo.bytes.end()))
      << "run make_demo examples/demo.cfg";
}

TEST(Demo, ShowsEveryStructuralFault) {
  const std::string report = reportOf(buildDemo());
  for (const char* message :
       {"ERROR Panel Child Count mismatch", "ERROR panelChildType", "ERROR Frame Child Count",
        "ERROR actionList Count mismatch", "ERROR action_1(", "ERROR IR length", "ERROR Frame loop",
        "ERROR Frame nesting deeper than 64", "ERROR Panel chain loop", "ERROR Device chain loop",
        "ERROR Walk limit reached"}) {
    EXPECT_NE(report.find(std::string("\n") + message), std::string::npos) << message;
  }
}

std::vector<std::string> fieldsOf(const std::string& row) {
  std::vector<std::string> fields(1);
  for (const char c : row) {
    if (c == '\t') {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  fields.resize(kColumnCount);
  return fields;
}

// Every button of the learned panel is named after the protocol its code
// decodes as: a code the decoder library does not read would get a hex row.
TEST(Demo, LearnedCodesDecodeAsTheirButtonsSay) {
  void* library = openLibrary(builtFile(REMTAB_DECODER).c_str());
  ASSERT_NE(library, nullptr);
  const auto decoder = reinterpret_cast<BurstlexEntry>(findSymbol(library, "Burstlex"));
  ASSERT_NE(decoder, nullptr);
  int learnedRows = 0;
  for (const std::string& row : rowsOf(buildDemo(), decoder)) {
    const std::vector<std::string> f = fieldsOf(row);
    if (f[Panel] != "Learned") continue;
    ++learnedRows;
    const std::string protocol = f[Key].substr(0, f[Key].find_first_of(" ,:"));
    EXPECT_EQ(f[Protocol], protocol) << f[Key];
    EXPECT_NE(f[OBC], "") << f[Key];  // every protocol has a function; some lack a device
  }
  EXPECT_GT(learnedRows, 0);
  closeLibrary(library);
}

// Every button of the generic panel is named after the reading its code gets:
// no device numbers, the reading's IRP form with the data as D's value in Misc.
TEST(Demo, GenericCodesReadAsTheirButtonsSay) {
  void* library = openLibrary(builtFile(REMTAB_DECODER).c_str());
  ASSERT_NE(library, nullptr);
  const auto decoder = reinterpret_cast<BurstlexEntry>(findSymbol(library, "Burstlex"));
  ASSERT_NE(decoder, nullptr);
  int genericRows = 0;
  for (const std::string& row : rowsOf(buildDemo(), decoder)) {
    const std::vector<std::string> f = fieldsOf(row);
    if (f[Panel] != "Generic") continue;
    ++genericRows;
    EXPECT_EQ(f[Protocol], f[Key].substr(0, f[Key].find(' '))) << f[Key];
    EXPECT_EQ(f[Device] + f[SubDev] + f[OBC] + f[EFC], "") << f[Key];
    EXPECT_EQ(f[Misc].compare(0, 1, "{"), 0) << f[Key] << ": " << f[Misc];
    EXPECT_NE(f[Misc].find("+{D=0x"), std::string::npos) << f[Key] << ": " << f[Misc];
  }
  EXPECT_GT(genericRows, 0);
  closeLibrary(library);
}

}  // namespace
