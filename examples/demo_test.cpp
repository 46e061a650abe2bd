// The committed demo configuration is the one the demo program writes, and it
// shows every kind of structural fault.
#include "examples/demo.h"

#include <gtest/gtest.h>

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

}  // namespace
