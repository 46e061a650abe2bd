// The header line, the row writer's reset rule and ERROR rows.
#include "report/report_row.h"

#include <gtest/gtest.h>

#include "testing/report_rows.h"

namespace {

// Drives a Report that has no file, so what it writes stays in the sink until takePending returns
// it for comparison. The first tests look at whole lines and at which slots survive a row; the
// later ones compare formatted slots with what snprintf makes of the same arguments.
TEST(ReportRow, HeaderIsSeventeenNamesNotTransliterated) {
  Report report;
  writeHeader(report);
  EXPECT_EQ(takePending(report.sink),
            "Protocol\tDevice\tSubDev\tOBC\tEFC\tMisc\tDecode\tUDB\tFunction\tSequence\tKey\t"
            "Panel\tDevName\tTop\tFreq\tOnce\tRept\n");
}

TEST(ReportRow, PerRowSlotsAreUnsetAfterEveryRowOthersCarryOver) {
  Report report;
  setSlot(report, Protocol, "Pioneer");
  setSlot(report, Function, "Power");
  setSlot(report, Freq, "38");
  setSlot(report, Device, "160");
  setSlot(report, Decode, "0_34");
  writeRow(report);
  setSlot(report, OBC, "64");
  writeRow(report);
  // writeHeader was not called here, so a first line is added for reportRows to drop.
  EXPECT_EQ(reportRows("header\n" + takePending(report.sink)),
            (std::vector<std::string>{
                rowOf({{Protocol, "Pioneer"},
                       {Device, "160"},
                       {Decode, "0_34"},
                       {Function, "Power"},
                       {Freq, "38"}}),
                rowOf({{Protocol, "Pioneer"}, {OBC, "64"}, {Function, "Power"}, {Freq, "38"}})}));
}

TEST(ReportRow, ProtocolAloneIsSixteenTabsAfterIt) {
  Report report;
  setSlot(report, Protocol, "X");
  writeRow(report);
  EXPECT_EQ(takePending(report.sink), "X" + std::string(16, '\t') + "\n");
}

TEST(ReportRow, ErrorRowCarriesContextAndLeavesProtocolUnset) {
  Report report;
  // The tab inside the name must not read as a column break; it has to come out as `09, its byte
  // value.
  setSlot(report, Key, "Po\twer");
  setSlot(report, Top, "H");
  writeErrorRow(report, "ERROR action_1(%08X,%08X)", 1u, 0x1234u);
  EXPECT_FALSE(isSlotSet(report, Protocol));
  EXPECT_EQ(
      takePending(report.sink),
      rowOf({{Protocol, "ERROR action_1(00000001,00001234)"}, {Key, "Po`09wer"}, {Top, "H"}}) +
          "\n");
}

TEST(ReportRow, FormattedSlotsAreNeverCut) {
  Report report;
  // Far longer than a usual fixed formatting buffer, so a cut would show in the size.
  setSlotf(report, SubDev, "%s", std::string(5000, '1').c_str());
  EXPECT_EQ(report.row.slots[SubDev].text.size(), 5000u);
}

}  // namespace

namespace {

// Slots formatted without the C library must read exactly as printf has them.
TEST(ReportRow, FormattedSlotsMatchPrintf) {
  Report report;
  char expected[128];
  auto check = [&](const char* format, auto... args) {
    setSlotf(report, Misc, format, args...);
    std::snprintf(expected, sizeof expected, format, args...);
    EXPECT_EQ(report.row.slots[Misc].text, expected) << format;
  };
  check("%d", 0);
  check("%d", -65536);
  check("%d", 2147483647);
  // The lowest int, whose positive counterpart does not fit in an int.
  check("%d", static_cast<int>(0x80000000u));
  check("%u", 4294967295u);
  check("%X", 0u);
  check("%X", 0xFFFFFFFFu);
  // The width is a minimum: 0x5 becomes 0005, while 0x12345 keeps its five digits.
  check("%04X %04X", 0x5u, 0x12345u);
  check("%03d_%03d", 7, 1234);
  // Here the padding is spaces: -4 gets one in front and ab gets three.
  check("%3d|%5s|%s", -4, "ab", "");
  check("{%04X.%X} {len=%d}", 0x900Au, 0x6Du, 3);
  check("100%% %d", 1);
  check("%g", 38.0289);
  check("%.2f", 38.0289);  // not handled directly: through the C library
  check("%08X", 0x1234u);
}

TEST(ReportRow, NumberSlotsMatchPrintf) {
  Report report;
  // The longest value takes 20 characters with its sign, so 32 bytes hold it and the terminator.
  char expected[32];
  // The lowest value is written as a subtraction because 9223372036854775808 does not fit in a
  // long long before the minus applies.
  for (const long long value : {0ll, 7ll, -1ll, 10ll, -65536ll, 2147483647ll, -2147483648ll,
                                4294967295ll, 9223372036854775807ll, -9223372036854775807ll - 1}) {
    setSlotNumber(report, Device, value);
    std::snprintf(expected, sizeof expected, "%lld", value);
    EXPECT_EQ(report.row.slots[Device].text, expected);
    EXPECT_TRUE(isSlotSet(report, Device));
  }
}

}  // namespace
