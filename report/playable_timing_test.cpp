// Timings a sender cannot play: the checks one by one, and a damaged learned
// code of a real file (carrier 84 Hz, a space of 13 minutes) kept out of what
// is played while its words stay in the JSON.
#include "report/playable_timing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/image_builder.h"
#include "testing/json_value.h"
#include "testing/lirc_file.h"
#include "testing/report_rows.h"

namespace {

TEST(PlayableTiming, CarrierAndDurationLimits) {
  struct Case {
    CodeTiming timing;
    bool playable;
    // Empty for a refused code, because playableTiming then hands back a default CodeTiming.
    std::vector<int32_t> repeat;  // the repeat part as exported
    std::string note;
  };
  // The carrier rows sit on both sides of each limit: 10000 and 500000 pass, 9999 and 500001 do
  // not. Position decides what happens to a too long duration: 16777216 comes first in its pair
  // and refuses the code, while 778724338 ends its part and is clamped. A zero is refused even in
  // last place, as in {500, 0}.
  const Case cases[] = {
      {{38000, {}, {500, 1500}}, true, {500, 1500}, ""},
      {{0, {}, {500, 1500}}, true, {500, 1500}, ""},
      {{10000, {}, {1, 1}}, true, {1, 1}, ""},
      {{500000, {}, {500, 1500}}, true, {500, 1500}, ""},
      {{84, {}, {500, 1500}}, false, {}, "not exported: a carrier of 84 Hz, outside 10 to 500 kHz"},
      {{9999, {}, {500, 1500}},
       false,
       {},
       "not exported: a carrier of 9999 Hz, outside 10 to 500 kHz"},
      {{500001, {}, {500, 1500}},
       false,
       {},
       "not exported: a carrier of 500001 Hz, outside 10 to 500 kHz"},
      {{38000, {}, {}}, false, {}, "not exported: no durations"},
      {{38000, {500, 0}, {500, 1500}}, false, {}, "not exported: a duration of 0 us"},
      {{38000, {}, {16777216, 1500}},
       false,
       {},
       "not exported: a duration of 16777216 us, over the longest, 16777215 us"},
      {{0, {}, {500, 778724338}},
       true,
       {500, 16777215},
       "final space of 778724338 us clamped to 16777215 us"},
  };
  for (const Case& c : cases) {
    const PlayableTiming checked = playableTiming(c.timing);
    EXPECT_EQ(checked.playable, c.playable) << c.note;
    EXPECT_EQ(checked.timing.repeat, c.repeat) << c.note;
    EXPECT_EQ(checked.note, c.note);
  }
  // The once part's last space is a frame's end as well.
  const PlayableTiming both = playableTiming({0, {9000, 20000000}, {500, 20000000}});
  EXPECT_TRUE(both.playable);
  EXPECT_EQ(both.timing.once, (std::vector<int32_t>{9000, 16777215}));
  // Both parts append to one note, the once part first, with "; " put between them when the note
  // already has text.
  EXPECT_EQ(both.note,
            "final space of 20000000 us clamped to 16777215 us; final space of 20000000 us "
            "clamped to 16777215 us");
}

// The record of a real file, "0000 C067 0000 0001 0005 FFFF", beside a good code.
BuiltImage damagedAndGood() {
  ImageBuilder b;
  const int tv = b.device(TopList::H, "TV");
  // The carrier word is a period in units of about 0.241246 µs: 0xC067 is 49255, and 1000000 /
  // (49255 * 0.241246) is about 84 Hz. The space of 0xFFFF such periods lasts about 778.7 s, the
  // long space of the limits test. The word 0x006D of the good code gives 38028 Hz.
  const int damaged = b.irCode("Broken", 0x0000, 0xC067, {}, {0x0005, 0xFFFF});
  const int good = b.irCode("Good", 0x0000, 0x006D, {0x0155, 0x00AA}, {0x0015, 0x0040});
  b.button(b.panel(tv, "Main"), "Broken", b.actionList({irAction(damaged)}));
  b.button(b.panel(tv, "More"), "Good", b.actionList({irAction(good)}));
  return b.build();
}

TEST(PlayableTiming, DamagedCodeKeepsItsWordsAndIsNotPlayed) {
  const BuiltImage image = damagedAndGood();
  std::vector<JsonValue> rows;
  const std::string json = outputOf(image, OutputFormat::kJson);
  // Each row ends with a newline, the last one too, and the next search starts just after it.
  for (size_t start = 0; start < json.size();) {
    const size_t end = json.find('\n', start);
    JsonValue row;
    std::string error;
    ASSERT_TRUE(parseJson(json.substr(start, end - start), &row, &error)) << error;
    rows.push_back(row);
    start = end + 1;
  }
  // An ASSERT, since the lines below index both rows and must not run without them.
  ASSERT_EQ(rows.size(), 2u);
  // The words come out as recorded, although the checked timing of a refused code is empty.
  EXPECT_EQ(rows[0].member("code")->text, "0000 C067 0000 0001 0005 FFFF");
  for (const char* key : {"frequency", "once", "repeat"}) {
    // A key that is absent and a key that is null both count as not exported.
    const JsonValue* value = rows[0].member(key);
    EXPECT_TRUE(value == nullptr || value->type == JsonValue::Type::kNull) << key;
  }
  EXPECT_EQ(rows[0].member("note")->text,
            "not exported: a carrier of 84 Hz, outside 10 to 500 kHz");
  EXPECT_EQ(rows[1].member("frequency")->number, 38028);

  const std::string lirc = outputOf(image, OutputFormat::kLirc);
  // The newlines at both ends pin a whole comment line, made of the device's word, the button name
  // and the note.
  EXPECT_NE(lirc.find("\n# TV Broken: not exported: a carrier of 84 Hz, outside 10 to 500 kHz\n"),
            std::string::npos)
      << lirc;
  std::vector<LircRemote> remotes;
  std::string error;
  ASSERT_TRUE(readLircFile(lirc, &remotes, &error)) << error;
  // 84 Hz is far outside 5% of 38028 Hz, so the damaged code would have formed a second remote had
  // it been played.
  ASSERT_EQ(remotes.size(), 1u);
  EXPECT_EQ(remotes[0].frequency, 38028);
  ASSERT_EQ(remotes[0].codes.size(), 1u);
  EXPECT_EQ(remotes[0].codes[0].name, "Good");
}

// The other formats: a comment where the format has them, and the code left
// out; the CSV keeps the row, as the report does.
TEST(PlayableTiming, DamagedCodeIsLeftOutOfEverySendingFormat) {
  const BuiltImage image = damagedAndGood();
  const std::string note = "not exported: a carrier of 84 Hz, outside 10 to 500 kHz";
  const std::string flipper = outputOf(image, OutputFormat::kFlipper);
  EXPECT_NE(flipper.find("\n# TV_Broken: " + note + "\n"), std::string::npos) << flipper;
  // Searches for the "name: " field, as the bare name does stand in the comment checked above.
  EXPECT_EQ(flipper.find("name: TV_Broken"), std::string::npos) << flipper;
  EXPECT_NE(flipper.find("name: TV_Good"), std::string::npos) << flipper;
  const std::string arduino = outputOf(image, OutputFormat::kArduino);
  EXPECT_NE(arduino.find("\n// TV_BROKEN: " + note + "\n"), std::string::npos) << arduino;
  EXPECT_NE(arduino.find("const uint16_t TV_GOOD[]"), std::string::npos) << arduino;
  const std::string broadlink = outputOf(image, OutputFormat::kBroadlink);
  // No comment is expected in this format, so the name must not occur anywhere in the text.
  EXPECT_EQ(broadlink.find("Broken"), std::string::npos) << broadlink;
  EXPECT_NE(broadlink.find("\"Good\": \"JgA"), std::string::npos) << broadlink;
  const std::string csv = outputOf(image, OutputFormat::kCsv);
  // The comma before and the CR LF after show that the code is the last field of its row, with the
  // line end the CSV writer puts itself.
  EXPECT_NE(csv.find(",0000 C067 0000 0001 0005 FFFF\r\n"), std::string::npos) << csv;
}

}  // namespace
