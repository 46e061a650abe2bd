// IR code records: the length check, the hex fallback row, Function and UDB.
#include "ircode/ir_code_record.h"

#include <gtest/gtest.h>

#include "testing/report_rows.h"

namespace {

// One device with one key list holding the given codes, one action each.
std::vector<std::string> rowsOfCodes(uint32_t flags, const std::vector<IrCodeParts>& codes,
                                     BuiltImage* keep = nullptr,
                                     void (*damage)(BuiltImage&, const ImageBuilder&) = nullptr) {
  ImageBuilder b(flags);
  const int tv = b.device(TopList::H, "TV");
  std::vector<ActionEntry> actions;
  for (const IrCodeParts& code : codes) actions.push_back(irAction(b.irCode(code)));
  b.keySlot(tv, 0, b.actionList(actions));
  BuiltImage image = b.build();
  if (damage) damage(image, b);
  if (keep) *keep = image;
  return rowsOf(image);
}

IrCodeParts code(const char* name, uint16_t type, uint16_t carrier, std::vector<uint16_t> once,
                 std::vector<uint16_t> repeat) {
  IrCodeParts parts;
  parts.name = name;
  parts.type = type;
  parts.carrier = carrier;
  parts.once = std::move(once);
  parts.repeat = std::move(repeat);
  return parts;
}

std::string fallback(const char* protocol, const char* function, const char* udb = "",
                     const char* sequence = "") {
  return rowOf({{Protocol, protocol},
                {UDB, udb},
                {Function, function},
                {Sequence, sequence},
                {Key, "{action}"},
                {DevName, "TV"},
                {Top, "H"}});
}

TEST(IrCodeRecord, FallbackShowsHeaderWordsAndUpToSixDataWords) {
  const std::vector<uint16_t> ten = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10,
                                     11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
  EXPECT_EQ(rowsOfCodes(0, {code("a", 0x0100, 0x73, {0xAB, 0xCD}, {0x1, 0xFFFF})}),
            std::vector<std::string>{fallback("0100 0073 0001 0001 00AB 00CD 0001 FFFF", "a")});
  EXPECT_EQ(
      rowsOfCodes(0, {code("b", 0x0100, 0, {}, ten)}),
      std::vector<std::string>{fallback("0100 0000 0000 000A 0001 0002 0003 0004 0005 0006", "b")});
  EXPECT_EQ(rowsOfCodes(0, {code("c", 0x5000, 0x73, {}, {})}),
            std::vector<std::string>{fallback("5000 0073 0000 0000", "c")});
}

TEST(IrCodeRecord, LengthMustAddUp) {
  auto lengthThirty = [](BuiltImage& image, const ImageBuilder& b) {
    image.setBe16(b.offsetOf(1), 30);  // node 1: the first code
  };
  std::vector<std::string> rows =
      rowsOfCodes(0, {code("bad", 0x5000, 0x73, {}, {5, 12})}, nullptr, lengthThirty);
  EXPECT_EQ(rows, std::vector<std::string>{fallback("ERROR IR length 30(5000,0,1)", "bad")});

  // A once count of 0x400 fails even with a length word that adds up.
  auto tooMany = [](BuiltImage& image, const ImageBuilder& b) {
    image.setBe16(b.offsetOf(1) + 10, 0x400);
    image.setBe16(b.offsetOf(1), 14 + 4 * 0x401);
  };
  rows = rowsOfCodes(0, {code("big", 0x1234, 0, {}, {5, 12})}, nullptr, tooMany);
  EXPECT_EQ(rows, std::vector<std::string>{fallback("ERROR IR length 4114(1234,1024,1)", "big")});
}

TEST(IrCodeRecord, ExtensionWordsMoveTheHeaderAndFillUdb) {
  IrCodeParts withUdb = code("u", 0x0100, 0x73, {}, {1, 2});
  withUdb.extension[0] = 1;
  withUdb.extension[2] = 0x1A;
  EXPECT_EQ(rowsOfCodes(0x40000, {withUdb, code("z", 0x0100, 0x73, {}, {3, 4})}),
            (std::vector<std::string>{fallback("0100 0073 0000 0001 0001 0002", "u", "1.0.1A", "1"),
                                      fallback("0100 0073 0000 0001 0003 0004", "z", "", "2")}));
  // A record that counts a 14-byte header fails under the flag.
  auto shortHeader = [](BuiltImage& image, const ImageBuilder& b) {
    image.setBe16(b.offsetOf(1), 18);
  };
  EXPECT_EQ(rowsOfCodes(0x40000, {withUdb}, nullptr, shortHeader),
            std::vector<std::string>{fallback("ERROR IR length 18(100,0,1)", "u", "1.0.1A")});
}

TEST(IrCodeRecord, RecordStraddlingTheEndReadsZeros) {
  // The code is the last record, and its final data word lies past the end.
  ImageBuilder b;
  const int tv = b.device(TopList::H, std::nullopt);
  const int list = b.actionList({rawAction(1, 0, 0)});
  b.keySlot(tv, 0, list);
  const int last = b.irCode(std::nullopt, 0x0100, 0x73, {}, {0x1111, 0x2222});
  BuiltImage image = b.build();
  image.setBe32(b.offsetOf(list) + 2 + 5, b.offsetOf(last));
  image.truncateTo(b.offsetOf(last) + 14 + 3);
  EXPECT_EQ(rowsOf(image),
            std::vector<std::string>{rowOf(
                {{Protocol, "0100 0073 0000 0001 1111 2200"}, {Key, "{action}"}, {Top, "H"}})});
}

TEST(IrCodeRecord, RecordOffsetZeroReadsTheFileStart) {
  ImageBuilder b;
  b.keySlot(b.device(TopList::H, "TV"), 0, b.actionList({rawAction(1, 0, 0)}));
  const std::vector<std::string> rows = rowsOf(b.build());
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].rfind("ERROR IR length 0(0,0,0)\t", 0), 0u);
}

TEST(IrCodeRecord, NameWithSpecialBytesStaysInOneField) {
  EXPECT_EQ(rowsOfCodes(0, {code("Vol\t+\n\xA5", 0x0100, 0, {}, {1, 2})}),
            std::vector<std::string>{
                fallback("0100 0000 0000 0001 0001 0002", "Vol`09+`0A`Power_Toggle")});
}

// One long record shared by every action of many buttons (here a 7000 record
// whose generic row lists 4090 words): each interpretation counts its burst
// pairs against the walk limit, so the report of a small file stays small.
TEST(IrCodeRecord, SharedLongRecordStopsAtTheWalkLimit) {
  ImageBuilder b;
  const int tv = b.device(TopList::H, "TV");
  std::vector<uint16_t> once(2 * 1023, 0xABCD);
  once[0] = 0;      // D[0]: no Thomson or RECS80 form
  once[1] = 0xFFF;  // D[1]: words listed
  const int record = b.irCode(code("long", 0x7000, 0, once, std::vector<uint16_t>(2 * 1023, 1)));
  const int shared = b.actionList(std::vector<ActionEntry>(255, irAction(record)));
  const int panel = b.panel(tv, "P");
  for (int i = 0; i < 40; ++i) b.button(panel, "B", shared);
  const BuiltImage image = b.build();

  const std::vector<std::string> rows = rowsOf(image);
  ASSERT_GE(rows.size(), 2u);
  EXPECT_EQ(rows.front().rfind("7000.", 0), 0u);
  EXPECT_EQ(rows.back().rfind("ERROR Walk limit reached\t", 0), 0u);
  const size_t limit = image.bytes.size() + 1024;
  EXPECT_LE(rows.size(), limit * kCodePairsPerWalkStep / 2046 + 2);
}

}  // namespace
