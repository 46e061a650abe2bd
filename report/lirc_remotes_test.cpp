// The LIRC form of whole images: remotes by device and carrier, names made
// LIRC-safe and unique, and each code as one press of its learned form.
#include "report/lirc_remotes.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "report/lirc_name.h"
#include "testing/image_builder.h"
#include "testing/lirc_file.h"
#include "testing/report_rows.h"
#include "testing/tool_runner.h"

namespace {

std::vector<LircRemote> remotesOf(const BuiltImage& image, const DecoderLibrary& decoder = {}) {
  std::vector<LircRemote> remotes;
  std::string error;
  const std::string text = outputOf(image, OutputFormat::kLirc, decoder);
  EXPECT_TRUE(readLircFile(text, &remotes, &error)) << error << "\n" << text;
  return remotes;
}

int learned(ImageBuilder& b, const char* name, uint16_t carrier, std::vector<uint16_t> once,
            std::vector<uint16_t> repeat) {
  return b.irCode(name, 0x0000, carrier, std::move(once), std::move(repeat));
}

std::vector<std::string> namesOf(const LircRemote& remote) {
  std::vector<std::string> names;
  for (const LircRawCode& code : remote.codes) names.push_back(code.name);
  return names;
}

// A device per remote and carrier group, the largest group first; buttons by
// their key or button name, a macro's actions by place, a name twice with _2;
// a code without learned form (an unknown type) left out; names unique
// regardless of case, as LIRC finds them.
TEST(LircRemotes, DevicesCarriersAndButtonNames) {
  ImageBuilder b;
  const int tv = b.device(TopList::H, "TV");
  const int power = learned(b, "Power", 0x006D, {0x0155, 0x00AA, 0x0015, 0x0040}, {0x0155, 0x0055});
  const int mute = learned(b, "Mute", 0x006D, {0x0020, 0x0010, 0x0010, 0x0200}, {});
  const int vol = learned(b, "Vol+", 0x006D, {}, {0x0030, 0x0030, 0x0010, 0x0300});
  const int dark = learned(b, "Dark", 0x0073, {0x0010, 0x0020}, {});
  b.keySlot(tv, 1, b.actionList({irAction(power)}));
  b.keyName(tv, 1, "Power");
  b.keySlot(tv, 2, b.actionList({irAction(mute)}));
  b.keyName(tv, 2, "Power");
  b.keySlot(tv, 3, b.actionList({irAction(vol)}));
  const int unknown = b.irCode("Odd", 0x1234, 0, {}, {1, 2});
  b.button(b.panel(tv, "Main"), "Night mode",
           b.actionList({irAction(vol), irAction(dark), irAction(unknown)}));
  b.keySlot(b.device(TopList::M, "tv"), 0, b.actionList({irAction(power)}));

  const std::vector<LircRemote> remotes = remotesOf(b.build());
  ASSERT_EQ(remotes.size(), 3u);
  EXPECT_EQ(remotes[0].name, "TV");
  EXPECT_EQ(remotes[0].flags, "RAW_CODES");
  EXPECT_EQ(remotes[0].frequency, 38028);
  EXPECT_EQ(namesOf(remotes[0]),
            (std::vector<std::string>{"Power", "Power_2", "Vol-", "Night_mode_1"}));
  EXPECT_EQ(remotes[1].name, "TV_36044Hz");
  EXPECT_EQ(remotes[1].frequency, 36044);
  EXPECT_EQ(namesOf(remotes[1]), (std::vector<std::string>{"Night_mode_2"}));
  EXPECT_EQ(remotes[2].name, "tv_2");
  EXPECT_EQ(namesOf(remotes[2]), (std::vector<std::string>{"action"}));
  // One press: the once part, one copy of the repeat part, no final space.
  EXPECT_EQ(remotes[0].codes[0].durations, (std::vector<int32_t>{8966, 4470, 552, 1682, 8966}));
  EXPECT_EQ(remotes[0].codes[2].durations, (std::vector<int32_t>{1262, 1262, 420}));
  EXPECT_EQ(remotes[1].codes[0].durations, (std::vector<int32_t>{443}));
  // The gap: the longest final space of the remote's codes (Vol-'s 0x300 units), which
  // are no decodes here: each at least its longest space and 10 ms.
  EXPECT_EQ(remotes[0].gap, 20195);
}

// Learned carriers of one device differ by a few percent: one remote wherever
// they lie within 5% of their median, which is its frequency.
TEST(LircRemotes, CarrierGroupsAroundTheirMedian) {
  struct Case {
    std::vector<int32_t> carriers;
    std::vector<std::pair<int32_t, std::vector<size_t>>> groups;
  };
  const Case cases[] = {
      {{38028, 39477, 38380, 38740}, {{38560, {0, 1, 2, 3}}}},
      {{36200, 37000, 39000, 39900}, {{38000, {0, 1, 2, 3}}}},
      {{36000, 40000, 36000, 40000, 36100}, {{36000, {0, 2, 4}}, {40000, {1, 3}}}},
      {{0, 38000, 0, 0}, {{0, {0, 2, 3}}, {38000, {1}}}},
      {{38000, 56000, 36000}, {{37000, {0, 2}}, {56000, {1}}}},
  };
  for (const Case& c : cases) {
    std::vector<std::pair<int32_t, std::vector<size_t>>> groups;
    for (const CarrierGroup& group : carrierGroups(c.carriers)) {
      groups.emplace_back(group.frequencyHz, group.members);
    }
    EXPECT_EQ(groups, c.groups) << c.carriers.size() << " carriers from " << c.carriers[0];
  }
}

// One device is one remote: learned carriers of 38,028 to 39,477 Hz, and RC5
// codes whose record gives no carrier beside RC5 codes at 36 kHz. Keys named
// "+", "-" and "?" keep readable names.
TEST(LircRemotes, OneDeviceOneRemote) {
  ImageBuilder b;
  const int tv = b.panel(b.device(TopList::H, "TV"), "Main");
  const uint16_t carriers[] = {0x006D, 0x006C, 0x006B, 0x0069};
  const char* keys[] = {"+", "-", "?", "Power"};
  for (int i = 0; i < 4; ++i) {
    const int code = learned(b, keys[i], carriers[i], {0x0155, 0x00AA}, {0x0015, 0x0040});
    b.button(tv, keys[i], b.actionList({irAction(code)}));
  }
  const int vcr = b.panel(b.device(TopList::H, "VCR"), "Main");
  b.button(vcr, "Play", b.actionList({irAction(b.irCode("Play", 0x5000, 0x0000, {}, {5, 53}))}));
  b.button(vcr, "Stop", b.actionList({irAction(b.irCode("Stop", 0x5000, 0x0073, {}, {5, 54}))}));

  const std::vector<LircRemote> remotes =
      remotesOf(b.build(), decoderAt(builtFile(REMTAB_DECODER)));
  ASSERT_EQ(remotes.size(), 2u);
  EXPECT_EQ(remotes[0].name, "TV");
  EXPECT_EQ(remotes[0].frequency, (38380 + 38740 + 1) / 2);
  EXPECT_EQ(namesOf(remotes[0]), (std::vector<std::string>{"plus", "minus", "question", "Power"}));
  EXPECT_EQ(remotes[1].name, "VCR");
  EXPECT_EQ(remotes[1].frequency, 36022);
  EXPECT_EQ(namesOf(remotes[1]), (std::vector<std::string>{"Play", "Stop"}));
}

// A word LIRC reads as a name: a letter or digit, then letters, digits and "_.+-".
bool isLircWord(const std::string& word) {
  if (word.empty() || !std::isalnum(static_cast<unsigned char>(word[0]))) return false;
  for (const char c : word) {
    if (!std::isalnum(static_cast<unsigned char>(c)) &&
        std::string("_.+-").find(c) == std::string::npos) {
      return false;
    }
  }
  return true;
}

std::string lowerCase(std::string word) {
  for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return word;
}

// Every byte 1 to 255 as a device name, as a function name, and as a button
// name alone and after a letter (a panel of each): each name comes out a LIRC word, unique among
// the remotes and within its remote.
TEST(LircRemotes, NamesOfEveryByteAreWordsAndUnique) {
  ImageBuilder b;
  const int all = b.device(TopList::H, "All bytes");
  const int alonePanel = b.panel(all, "Alone");
  const int afterPanel = b.panel(all, "After a letter");
  for (int byte = 1; byte < 256; ++byte) {
    const std::string alone(1, static_cast<char>(byte));
    const int code = learned(b, alone.c_str(), 0x006D, {0x0010, 0x0020}, {});
    b.button(alonePanel, alone, b.actionList({irAction(code)}));
    b.button(afterPanel, "K" + alone, b.actionList({irAction(code)}));
    b.keySlot(b.device(TopList::M, alone), 0, b.actionList({irAction(code)}));
  }
  const std::vector<LircRemote> remotes = remotesOf(b.build());
  ASSERT_EQ(remotes.size(), 256u);
  ASSERT_EQ(remotes[0].codes.size(), 2u * 255);
  std::set<std::string> remoteNames;
  for (const LircRemote& remote : remotes) {
    EXPECT_TRUE(isLircWord(remote.name)) << remote.name;
    EXPECT_TRUE(remoteNames.insert(lowerCase(remote.name)).second) << remote.name;
    std::set<std::string> codeNames;
    for (const LircRawCode& code : remote.codes) {
      EXPECT_TRUE(isLircWord(code.name)) << remote.name << ": " << code.name;
      EXPECT_TRUE(codeNames.insert(lowerCase(code.name)).second)
          << remote.name << ": " << code.name;
    }
  }
}

TEST(LircWord, FromStoredNames) {
  struct Case {
    std::string text;
    std::string word;
  };
  const Case cases[] = {
      {"Power", "Power"},
      {"Vol+ / Vol-", "Vol+_Vol-"},
      {"-x", "minus_x"},  // "-x" would read as an option to LIRC's tools
      {"+", "plus"},
      {"-", "minus"},
      {"?", "question"},
      {"+10", "plus_10"},
      {"Help?", "Help"},
      {"__a__", "a"},
      {"caf\xE9 au lait!", "caf_au_lait"},
      {"\x87 Play", "Play_Play"},
      {"\x01\x02 ", ""},
      {std::string("ab\0cd", 5), "ab"},
  };
  for (const Case& c : cases) EXPECT_EQ(lircWord(c.text), c.word) << c.text;
}

}  // namespace
