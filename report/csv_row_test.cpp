// CSV fields: quoted where RFC 4180 needs it, and never a formula.
#include "report/csv_row.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/export_readers.h"
#include "testing/image_builder.h"
#include "testing/report_rows.h"

namespace {

// Builds an image with one button per case, exports it as CSV and reads the result back with the
// test's own reader. The key column must then hold the guarded text, without the quoting, and the
// last column the code's words.
TEST(CsvRow, QuotedFieldsAndGuardedFormulas) {
  struct Case {
    std::string key;
    std::string field;  // as a spreadsheet reads it back
  };
  const Case cases[] = {
      {"Power", "Power"},
      {"a,b", "a,b"},
      {"say \"hi\"", "say \"hi\""},
      {"two\r\nlines", "two\r\nlines"},
      {"=SUM(A1:A9)", "'=SUM(A1:A9)"},
      {"+", "'+"},
      {"-", "'-"},
      {"@cmd", "'@cmd"},
      {"\tTab", "'\tTab"},
      {"caf\xE9", "caf\xC3\xA9"},
      {"\x87 Play", "`Play Play"},
      {"1+1", "1+1"},
  };
  ImageBuilder b;
  const int panel = b.panel(b.device(TopList::H, "TV"), "Main");
  for (const Case& c : cases) {
    b.button(panel, c.key, b.actionList({irAction(b.irCode("x", 0x1234, 0, {}, {1, 2}))}));
  }
  std::vector<std::vector<std::string>> records;
  std::string error;
  ASSERT_TRUE(readCsv(outputOf(b.build(), OutputFormat::kCsv), &records, &error)) << error;
  // One record for the header and one per button, in the order they were added, so case i is found
  // in record i + 1.
  ASSERT_EQ(records.size(), 1 + std::size(cases));
  EXPECT_EQ(records[0].back(), "code");
  for (size_t i = 0; i < std::size(cases); ++i) {
    ASSERT_EQ(records[i + 1].size(), 18u);
    EXPECT_EQ(records[i + 1][Key], cases[i].field);
    // Type, carrier, once count 0, repeat count 1, then the two burst words 1 and 2: the count is
    // of pairs.
    EXPECT_EQ(records[i + 1][17], "1234 0000 0000 0001 0001 0002");
  }
}

}  // namespace
