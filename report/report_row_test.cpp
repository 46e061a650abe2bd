// The header line, the row writer's reset rule and ERROR rows.
#include "report/report_row.h"

#include <gtest/gtest.h>

#include "testing/report_rows.h"

namespace {

TEST(ReportRow, HeaderIsSeventeenNamesNotTransliterated) {
  Report report;
  writeHeader(report);
  EXPECT_EQ(report.sink.pending,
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
  EXPECT_EQ(reportRows("header\n" + report.sink.pending),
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
  EXPECT_EQ(report.sink.pending, "X" + std::string(16, '\t') + "\n");
}

TEST(ReportRow, ErrorRowCarriesContextAndLeavesProtocolUnset) {
  Report report;
  setSlot(report, Key, "Po\twer");
  setSlot(report, Top, "H");
  writeErrorRow(report, "ERROR action_1(%08X,%08X)", 1u, 0x1234u);
  EXPECT_FALSE(isSlotSet(report, Protocol));
  EXPECT_EQ(
      report.sink.pending,
      rowOf({{Protocol, "ERROR action_1(00000001,00001234)"}, {Key, "Po`09wer"}, {Top, "H"}}) +
          "\n");
}

TEST(ReportRow, FormattedSlotsAreNeverCut) {
  Report report;
  setSlotf(report, SubDev, "%s", std::string(5000, '1').c_str());
  EXPECT_EQ(report.row.slots[SubDev].text.size(), 5000u);
}

}  // namespace
