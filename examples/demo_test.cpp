// The committed demo configuration is the one the demo program writes, it
// shows every kind of structural fault, and its learned codes decode.
#include "examples/demo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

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

// The fields a learned button's name gives its `index`-th decode: that comma-separated group
// after the colon, such as "D4 S7 F18" (other letters, as T1 or E4, are shown in Misc).
struct NamedFields {
  std::string device, subdevice, obc;
};

NamedFields namedFields(const std::string& key, int index) {
  std::string groups = key.substr(key.rfind(':') + 1);
  for (int i = 0; i < index && groups.find(',') != std::string::npos; ++i) {
    groups = groups.substr(groups.find(',') + 1);
  }
  const std::string group = groups.substr(0, groups.find(','));
  NamedFields named;
  size_t at = 0;
  while (at < group.size()) {
    const size_t end = std::min(group.find(' ', at), group.size());
    const std::string token = group.substr(at, end - at);
    if (token.size() > 1 && isdigit(static_cast<unsigned char>(token[1]))) {
      if (token[0] == 'D') named.device = token.substr(1);
      if (token[0] == 'S') named.subdevice = token.substr(1);
      if (token[0] == 'F') named.obc = token.substr(1);
    }
    at = end + 1;
  }
  return named;
}

// Every button of the learned panel is named after the protocol its code decodes as and the
// fields it was made from: a code the decoder library does not read would get a hex row.
TEST(Demo, LearnedCodesDecodeAsTheirButtonsSay) {
  void* library = openLibrary(builtFile(REMTAB_DECODER).c_str());
  ASSERT_NE(library, nullptr);
  const auto decoder = reinterpret_cast<BurstlexEntry>(findSymbol(library, "Burstlex"));
  ASSERT_NE(decoder, nullptr);
  int learnedRows = 0;
  std::string button;
  int decode = 0;  // of the same button
  for (const std::string& row : rowsOf(buildDemo(), decoder)) {
    const std::vector<std::string> f = fieldsOf(row);
    if (f[Panel] != "Learned") continue;
    ++learnedRows;
    decode = f[Key] == button ? decode + 1 : 0;
    button = f[Key];
    const std::string protocol = f[Key].substr(0, f[Key].find_first_of(" ,:"));
    EXPECT_EQ(f[Protocol], protocol) << f[Key];
    NamedFields want = namedFields(f[Key], decode);
    // The NEC family leaves SubDev empty where S = 255 - D, as its predefined rows do.
    const bool nec = protocol.rfind("NEC", 0) == 0 || protocol == "Pioneer";
    if (nec && !want.subdevice.empty() &&
        std::stoi(want.device) + std::stoi(want.subdevice) == 255) {
      want.subdevice.clear();
    }
    EXPECT_EQ(f[Device], want.device) << f[Key];
    EXPECT_EQ(f[SubDev], want.subdevice) << f[Key];
    EXPECT_EQ(f[OBC], want.obc) << f[Key];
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
