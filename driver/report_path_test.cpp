// The report lies beside the input, its extension replaced by ".txt".
#include "driver/report_path.h"

#include <gtest/gtest.h>

TEST(ReportPath, CutAtTheLastDotAnywhere) {
  const std::pair<const char*, const char*> cases[] = {
      {"living.cfg", "living.txt"}, {"remote", "remote.txt"}, {"a.b.cfg", "a.b.txt"},
      {"remote.", "remote.txt"},    {".cfg", ".txt"},         {"cfg.d/remote", "cfg.txt"},
      {"living.txt", "living.txt"},
  };
  for (const auto& [input, report] : cases) EXPECT_EQ(reportPathFor(input), report) << input;
}
