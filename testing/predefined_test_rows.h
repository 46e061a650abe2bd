// Tests of the predefined-code rules: IR code records placed in a small image
// in either header layout, and the whole report rows expected of them.
#ifndef TESTING_PREDEFINED_TEST_ROWS_H_
#define TESTING_PREDEFINED_TEST_ROWS_H_

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "image/header.h"
#include "testing/report_rows.h"

// One record: type and carrier words, and its data words, two per pair.
struct TestCode {
  uint16_t type;
  uint16_t carrier;
  std::vector<uint16_t> once;
  std::vector<uint16_t> repeat;
};

using Fields = std::vector<std::pair<Column, std::string>>;

// Without and with the three extension words of each record.
constexpr uint32_t kHeaderLayouts[] = {0, kFlagExtensionWords};

// The image of `codes`, the actions of one key list of device "TV", each named
// "code". With extension words each record holds 1, 0, 0x1A (UDB "1.0.1A").
inline BuiltImage imageOfCodes(const std::vector<TestCode>& codes, uint32_t flags = 0) {
  ImageBuilder b(flags);
  const int tv = b.device(TopList::H, "TV");
  std::vector<ActionEntry> actions;
  for (const TestCode& code : codes) {
    IrCodeParts record;
    record.name = "code";
    record.type = code.type;
    record.carrier = code.carrier;
    record.once = code.once;
    record.repeat = code.repeat;
    record.extension[0] = 1;
    record.extension[2] = 0x1A;
    actions.push_back(irAction(b.irCode(record)));
  }
  b.keySlot(tv, 0, b.actionList(actions));
  return b.build();
}

// The rows of those codes.
inline std::vector<std::string> rowsOfCodes(uint32_t flags, const std::vector<TestCode>& codes) {
  return rowsOf(imageOfCodes(codes, flags));
}

// The row expected of a code at `sequence` (0 when it is the only action):
// `fields` and the columns that the record and the walk fill.
inline std::string codeRow(uint32_t flags, const Fields& fields, int sequence = 0) {
  std::string columns[kColumnCount];
  for (const auto& [column, text] : fields) columns[column] = text;
  if (flags & kFlagExtensionWords) columns[UDB] = "1.0.1A";
  columns[Function] = "code";
  if (sequence > 0) columns[Sequence] = std::to_string(sequence);
  columns[Key] = "{action}";
  columns[DevName] = "TV";
  columns[Top] = "H";
  std::string line;
  for (int c = 0; c < kColumnCount; ++c) line += (c > 0 ? "\t" : "") + columns[c];
  return line;
}

// The hex fallback row of `code`: its header words and up to six data words.
inline std::string fallbackRow(uint32_t flags, const TestCode& code, int sequence = 0) {
  std::vector<uint16_t> words = code.once;
  words.insert(words.end(), code.repeat.begin(), code.repeat.end());
  char text[64];
  std::snprintf(text, sizeof text, "%04X %04X %04zX %04zX", code.type, code.carrier,
                code.once.size() / 2, code.repeat.size() / 2);
  std::string protocol = text;
  for (size_t k = 0; k < words.size() && k < 6; ++k) {
    std::snprintf(text, sizeof text, " %04X", words[k]);
    protocol += text;
  }
  return codeRow(flags, {{Protocol, protocol}}, sequence);
}

// A record and the rows a rule writes for it; no rows: it is refused and gets
// the hex fallback row.
struct RuleCase {
  const char* what;
  TestCode code;
  std::vector<Fields> rows;
};

inline void expectRuleCases(const std::vector<RuleCase>& cases) {
  for (const uint32_t flags : kHeaderLayouts) {
    for (const RuleCase& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (flags ? ", extension words" : ", short header"));
      std::vector<std::string> expected;
      for (const Fields& fields : c.rows) expected.push_back(codeRow(flags, fields));
      if (c.rows.empty()) expected.push_back(fallbackRow(flags, c.code));
      EXPECT_EQ(rowsOfCodes(flags, {c.code}), expected);
    }
  }
}

#endif  // TESTING_PREDEFINED_TEST_ROWS_H_
