// Names of the C header's arrays.
#include "report/arduino_header.h"

#include <gtest/gtest.h>

namespace {

// Checks identifierWord on a table of names: symbols become words, runs of other bytes become one
// underscore or vanish at the ends, and unprintable bytes alone give an empty word.
TEST(ArduinoHeader, IdentifierWords) {
  struct Case {
    std::string text;
    std::string word;
  };
  const Case cases[] = {
      {"Power", "POWER"},     {"Vol+", "VOL_PLUS"}, {"+", "PLUS"},
      {"-", "MINUS"},         {"?", "QUESTION"},    {"Living room TV", "LIVING_ROOM_TV"},
      {"caf\xE9 2", "CAF_2"}, {"\x87", "PLAY"},     {"a.b-c", "A_B_MINUS_C"},
      {"\x01\x02", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(identifierWord(c.text), c.word) << c.text;
}

}  // namespace
