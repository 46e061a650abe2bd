// The memo of decodes: every kept record recalled whole, by its data offset, however many.
#include "learned/decode_memo.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Some three thousand records go into one memo before the first is recalled, so early ones must
// survive each later growth of the table. The recalled decodes are compared as text with decodes
// built anew from the same index.
DecodeResult decodeOf(const char* protocol, const char* misc, const char* error, int32_t obc) {
  DecodeResult result;
  std::snprintf(result.protocol, sizeof result.protocol, "%s", protocol);
  std::snprintf(result.misc, sizeof result.misc, "%s", misc);
  std::snprintf(result.error, sizeof result.error, "%s", error);
  result.obc = obc;
  result.context[0] = obc + 1;
  result.hex[0] = obc;
  return result;
}

std::string textOf(const DecodeResult& d) {
  return std::string(d.protocol) + "|" + d.misc + "|" + d.error + "|" + std::to_string(d.obc) +
         "|" + std::to_string(d.context[0]) + "|" + std::to_string(d.hex[0]) + "|" +
         std::to_string(d.hex[1]);
}

// The marker tells a record that was never kept from one kept with no decodes, which gives an
// empty list.
std::vector<std::string> recalled(const DecodeMemo& memo, uint32_t data, size_t room = 20) {
  std::vector<DecodeResult> out(room);
  size_t count = 0;
  if (!recallDecodes(memo, data, room, out.data(), &count)) return {"not kept"};
  std::vector<std::string> texts;
  for (size_t i = 0; i < count; ++i) texts.push_back(textOf(out[i]));
  return texts;
}

// Offsets that share low bits, the ends of the offset range, records without decodes, and
// enough of them that the table grows several times.
TEST(DecodeMemo, EveryKeptRecordIsRecalledWhole) {
  DecodeMemo memo;
  // The default capacity of 0 would make keepDecodes drop every record.
  memo.capacity = SIZE_MAX;
  std::vector<uint32_t> offsets = {0, UINT32_MAX, 14, 1u << 31};
  // With the four above this makes 3004 records; starting at 64 places and at most half full, the
  // table ends at 8192.
  for (uint32_t i = 1; i <= 3000; ++i) offsets.push_back(i << 12);
  const char* const protocols[] = {"NEC1", "RC5", ""};
  for (size_t i = 0; i < offsets.size(); ++i) {
    const int count = static_cast<int>(i % 3);  // 0, 1 or 2 decodes
    std::vector<DecodeResult> decodes;
    for (int k = 0; k < count; ++k) {
      // For i = 5: an empty protocol with obc 5, then NEC1 with E=1 and obc 6, both with the error
      // text.
      decodes.push_back(decodeOf(protocols[(i + k) % 3], k == 0 ? "" : "E=1",
                                 i % 5 == 0 ? "odd gap" : "", static_cast<int32_t>(i + k)));
    }
    keepDecodes(memo, offsets[i], decodes.data(), count);
  }
  for (size_t i = 0; i < offsets.size(); ++i) {
    std::vector<std::string> expected;
    for (int k = 0; k < static_cast<int>(i % 3); ++k) {
      expected.push_back(
          textOf(decodeOf(protocols[(i + k) % 3], k == 0 ? "" : "E=1", i % 5 == 0 ? "odd gap" : "",
                          static_cast<int32_t>(i + k))));
    }
    ASSERT_EQ(recalled(memo, offsets[i]), expected) << "offset " << offsets[i];
  }
  // Neighbours of the kept offsets 0, 4096 and UINT32_MAX, and one step past the last.
  for (uint32_t missing : {1u, 4097u, UINT32_MAX - 1, 3001u << 12}) {
    EXPECT_EQ(recalled(memo, missing), std::vector<std::string>{"not kept"}) << missing;
  }
  // Index 2 was kept with two decodes.
  EXPECT_EQ(recalled(memo, offsets[2], 1).size(), 1u);  // no more than the room asked for
}

}  // namespace
