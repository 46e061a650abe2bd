// Which decodes become parsed signals of the handheld tool, with what address
// and command.
#include "report/flipper_signals.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

ExportDecode decodeOf(const char* protocol, int32_t d, int32_t s, int32_t f,
                      const char* misc = "") {
  ExportDecode decode;
  decode.protocol = protocol;
  decode.device = d;
  decode.subDev = s;
  decode.obc = f;
  decode.misc = misc;
  return decode;
}

TEST(FlipperSignals, ParsedWhereTheDecodeMapsExactly) {
  struct Case {
    ExportDecode decode;
    const char* protocol;  // null: a raw signal
    uint32_t address, command;
  };
  const Case cases[] = {
      {decodeOf("NEC1", 4, -1, 8), "NEC", 4, 8},
      {decodeOf("NEC2", 0, -1, 255), "NEC", 0, 255},
      {decodeOf("NEC", 32, 16, 12, " {lead-out missing}"), "NECext", 32 + 256 * 16, 12 + 256 * 243},
      {decodeOf("NEC1", 4, 7, 18), "NECext", 4 + 256 * 7, 18 + 256 * 237},
      {decodeOf("NEC1-f16", 1, 2, 3, "E=4"), "NECext", 1 + 256 * 2, 3 + 256 * 4},
      {decodeOf("NEC1-f16", 1, -1, 3, "E=252"), "NEC", 1, 3},
      {decodeOf("NECx2", 7, 7, 2), "Samsung32", 7, 2},
      {decodeOf("NECx1", 7, 8, 2), nullptr, 0, 0},
      {decodeOf("NECx-f16", 7, 7, 2, "E=4"), nullptr, 0, 0},
      {decodeOf("Sony12", 1, -1, 21), "SIRC", 1, 21},
      {decodeOf("Sony15", 151, -1, 26), "SIRC15", 151, 26},
      {decodeOf("Sony20", 26, 73, 57), "SIRC20", 26 + 32 * 73, 57},
      {decodeOf("RC5", 0, -1, 12, "T=1"), "RC5", 0, 12},
      {decodeOf("RC5", 0, -1, 64), nullptr, 0, 0},
      {decodeOf("RC6", 4, -1, 204, "T=0"), "RC6", 4, 204},
      {decodeOf("RC6-6-20", 4, 1, 204), nullptr, 0, 0},
      {decodeOf("Pioneer", 160, 95, 8), nullptr, 0, 0},
      {decodeOf("RC5x", 16, 5, 48), nullptr, 0, 0},
  };
  for (const Case& c : cases) {
    ExportCode code;
    code.decodes = {c.decode};
    ParsedSignal signal;
    const bool parsed = parsedSignalOf(code, &signal);
    EXPECT_EQ(parsed, c.protocol != nullptr) << c.decode.protocol;
    if (!parsed || c.protocol == nullptr) continue;
    EXPECT_STREQ(signal.protocol, c.protocol) << c.decode.protocol;
    EXPECT_EQ(signal.address, c.address) << c.decode.protocol;
    EXPECT_EQ(signal.command, c.command) << c.decode.protocol;
  }
  // Two frames in one code (a Pioneer pair) are no one parsed signal.
  ExportCode two;
  two.decodes = {decodeOf("NEC1", 4, -1, 8), decodeOf("NEC1", 4, -1, 9)};
  ParsedSignal signal;
  EXPECT_FALSE(parsedSignalOf(two, &signal));
}

}  // namespace
