// The render entry point: every row of the table rendered with random fields decodes to the
// same protocol and fields; the refusals; one code worked out by hand from its IRP.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "burstlex/burstlex.h"
#include "burstlex/decode_loop_for_test.h"
#include "burstlex/encoder_cases_for_test.h"
#include "burstlex/frame_render.h"
#include "burstlex/protocol_compile.h"

namespace burstlex {
namespace {

constexpr int kRoom = 4096;

struct Rendered {
  int32_t frequency_hz = 0;
  std::vector<int32_t> durations;
  int32_t once_pairs = 0, repeat_pairs = 0;
};

// Field values by letter; -1 where not given.
struct Given {
  int32_t values[26];
  Given() {
    for (int32_t& v : values) v = -1;
  }
  Given& set(char letter, int32_t value) {
    values[letter - 'A'] = value;
    return *this;
  }
};

bool render(const char* protocol, const Given& given, Rendered* out, int32_t wanted_hz = 0,
            int32_t room = kRoom) {
  out->durations.assign(kRoom, -7);
  out->frequency_hz = wanted_hz;
  const int ok = BurstlexRender(protocol, given.values, &out->frequency_hz, out->durations.data(),
                                room, &out->once_pairs, &out->repeat_pairs);
  out->durations.resize(2 * static_cast<size_t>(out->once_pairs + out->repeat_pairs));
  return ok == 1;
}

uint32_t sentBits(const Protocol& p, char letter) {
  uint32_t bits[26] = {};
  sentFieldBits(p.frame, bits);
  if (p.has_repeat) sentFieldBits(p.repeat, bits);
  if (p.has_wrapper) sentFieldBits(p.wrapper, bits);
  return bits[letter - 'A'];
}

bool isTemplate(const char* misc) {
  return std::strchr(misc, '{') != nullptr;
}

// The letters of the row's misc text: each letter (a digit after one is the value it is not
// shown at, not a field), or in a template ("M=0x{M}{N}") those in braces.
std::string miscLetters(const char* misc) {
  std::string letters;
  if (!isTemplate(misc)) {
    for (const char* p = misc; *p != '\0'; ++p) {
      if (*p >= 'A' && *p <= 'Z') letters += *p;
    }
    return letters;
  }
  for (const char* p = misc; *p != '\0'; ++p) {
    if (p[0] == '{' && p[1] != '\0') letters += p[1];
  }
  return letters;
}

// The letters a decode shows: D, S, F and those of the row's misc text. Others (check bytes)
// are left to the render to compute.
std::string shownLetters(const Protocol& p) {
  return std::string("DSF") + miscLetters(p.row->misc);
}

const FieldRange* rangeOf(const Protocol& p, char letter) {
  for (const FieldRange& range : p.frame.ranges) {
    if (range.letter == letter) return &range;
  }
  return nullptr;
}

// A random value of each shown field the protocol sends, within the bits it sends and the
// range the frame declares; a field of a width given by another (F:D) within that width.
Given randomGiven(const Protocol& p, CaseRandom* rng) {
  Given given;
  for (char letter : shownLetters(p)) {
    const uint32_t bits = sentBits(p, letter);
    if (bits == 0) continue;
    const FieldRange* range = rangeOf(p, letter);
    const uint32_t value = range == nullptr
                               ? rng->next() & bits
                               : range->min + rng->next() % (range->max - range->min + 1);
    given.set(letter, static_cast<int32_t>(value));
  }
  for (const Step& step : p.frame.steps) {
    if (step.kind != StepKind::kField || step.width_letter == 0) continue;
    const int32_t width = given.values[step.width_letter - 'A'];
    int32_t& value = given.values[step.letter - 'A'];
    if (value >= 0 && width < 31) value &= (1 << width) - 1;
  }
  return given;
}

// The misc text a decode of the given fields shows.
std::string expectedMisc(const ProtocolRow& row, const Given& given) {
  std::string misc;
  if (isTemplate(row.misc)) {
    for (const char* p = row.misc; *p != '\0'; ++p) {
      if (p[0] == '{' && p[1] != '\0' && p[2] == '}') {
        char hex[8];
        std::snprintf(hex, sizeof hex, "%02X", given.values[p[1] - 'A'] & 0xFF);
        misc += hex;
        p += 2;
      } else {
        misc += *p;
      }
    }
    return misc;
  }
  for (const char* letter = row.misc; *letter != '\0'; ++letter) {
    if (*letter >= '0' && *letter <= '9') continue;
    const int32_t value = given.values[*letter - 'A'];
    if (letter[1] >= '0' && letter[1] <= '9' && value == letter[1] - '0') continue;  // the usual
    if (!misc.empty()) misc += " ";
    misc += std::string(1, *letter) + "=" + std::to_string(value);
  }
  return misc;
}

Decoded expectedFrom(const Protocol& p, const Given& given) {
  Decoded want;
  want.protocol = p.row->name;
  want.device = given.values['D' - 'A'];
  want.subdevice = given.values['S' - 'A'];
  want.obc = given.values['F' - 'A'];
  if (hasFlag(*p.row, kNecSubdevice) && want.device + want.subdevice == 255) want.subdevice = -1;
  want.misc = expectedMisc(*p.row, given);
  return want;
}

std::string describeGiven(const Given& given) {
  std::string text;
  for (int i = 0; i < 26; ++i) {
    if (given.values[i] >= 0)
      text += std::string(1, char('A' + i)) + "=" + std::to_string(given.values[i]) + " ";
  }
  return text;
}

// The description read both ways: what is rendered from a row decodes as that row, with the
// fields it was rendered with, in exactly one decode and without repairs.
TEST(Render, EveryRowDecodesToItsOwnProtocolAndFields) {
  for (const Protocol& p : protocols()) {
    CaseRandom rng{0xC0DE + std::hash<std::string>()(p.row->name)};
    int rendered = 0;
    for (int attempt = 0; attempt < 40; ++attempt) {
      const Given given = randomGiven(p, &rng);
      Rendered code;
      if (!render(p.row->name, given, &code)) continue;  // fields the row's check refuses
      ++rendered;
      const std::vector<Decoded> got =
          decodeAll(code.durations, code.frequency_hz, code.once_pairs, code.repeat_pairs);
      const Decoded want = expectedFrom(p, given);
      ASSERT_EQ(got.size(), 1u) << p.row->name << " " << describeGiven(given)
                                << (got.empty() ? "" : "\n  first " + describe(got[0]));
      EXPECT_TRUE(got[0].protocol == want.protocol && got[0].device == want.device &&
                  got[0].subdevice == want.subdevice && got[0].obc == want.obc &&
                  got[0].misc == want.misc && got[0].error.empty())
          << p.row->name << " " << describeGiven(given) << "\n  want " << describe(want)
          << "\n  got  " << describe(got[0]);
    }
    EXPECT_GT(rendered, 20) << p.row->name << ": most random fields must render";
  }
}

// NEC1 by its IRP: lead-in 16,-8 units of 564 µs, D, S, F, ~F lsb first in pulse-distance
// coding, a stop mark, padding to 108 ms; the repeat part is the ditto 16,-4,1,^108m.
TEST(Render, Nec1AsItsIrpSpellsIt) {
  Rendered code;
  ASSERT_TRUE(render("NEC1", Given().set('D', 4).set('S', 7).set('F', 0x12), &code, 38000));
  EXPECT_EQ(code.frequency_hz, 38000);
  ASSERT_EQ(code.once_pairs, 34);
  ASSERT_EQ(code.repeat_pairs, 2);
  std::vector<int32_t> once = {9024, 4512};
  int32_t elapsed = 9024 + 4512;
  for (uint32_t byte : {4u, 7u, 0x12u, 0xEDu}) {
    for (int bit = 0; bit < 8; ++bit) {
      const int32_t space = ((byte >> bit) & 1u) ? 1692 : 564;
      once.insert(once.end(), {564, space});
      elapsed += 564 + space;
    }
  }
  once.insert(once.end(), {564, 108000 - elapsed - 564});
  EXPECT_EQ(std::vector<int32_t>(code.durations.begin(), code.durations.begin() + 68), once);
  EXPECT_EQ(std::vector<int32_t>(code.durations.begin() + 68, code.durations.end()),
            (std::vector<int32_t>{9024, 2256, 564, 108000 - 9024 - 2256 - 564}));
}

TEST(Render, Refusals) {
  struct Case {
    const char* what;
    const char* protocol;
    Given given;
    int32_t room;
  };
  const Case cases[] = {
      {"an unknown protocol", "NEC9", Given().set('D', 1), kRoom},
      {"a field the protocol does not send", "RC5", Given().set('D', 1).set('S', 2), kRoom},
      {"a value wider than its field", "RC5", Given().set('D', 32).set('F', 1), kRoom},
      {"a function beyond bit 6 of RC5", "RC5", Given().set('D', 1).set('F', 128), kRoom},
      {"E = ~F, which is plain NEC1", "NEC1-f16",
       Given().set('D', 1).set('S', 2).set('F', 0x0F).set('E', 0xF0), kRoom},
      {"too little room", "NEC1", Given().set('D', 1).set('S', 2).set('F', 3), 70},
  };
  for (const Case& c : cases) {
    Rendered code;
    EXPECT_FALSE(render(c.protocol, c.given, &code, 0, c.room)) << c.what;
  }
  Rendered code;
  EXPECT_TRUE(render("NEC1", Given().set('D', 1).set('S', 2).set('F', 3), &code, 0, 72));
}

// The wanted carrier is kept where it leaves the protocol the same; Pioneer's range would make
// an NEC2 frame Pioneer, so NEC2 asked for at 40 kHz comes out at its own carrier.
TEST(Render, CarrierKeptOnlyWhereTheProtocolStaysTheSame) {
  const Given fields = Given().set('D', 1).set('S', 2).set('F', 3);
  Rendered code;
  ASSERT_TRUE(render("NEC2", fields, &code, 37000));
  EXPECT_EQ(code.frequency_hz, 37000);
  ASSERT_TRUE(render("NEC2", fields, &code, 40000));
  EXPECT_EQ(code.frequency_hz, 38000);
  ASSERT_TRUE(render("Pioneer", fields, &code, 0));
  EXPECT_GE(code.frequency_hz, 38920);
  ASSERT_TRUE(render("Pioneer", fields, &code, 40000));
  EXPECT_EQ(code.frequency_hz, 40000);
}

// A check byte not given is computed: Panasonic's C = D ^ S ^ F.
TEST(Render, CheckByteIsComputed) {
  Rendered code;
  ASSERT_TRUE(render("Panasonic", Given().set('D', 0x21).set('S', 0x42).set('F', 0x84), &code));
  const std::vector<Decoded> got =
      decodeAll(code.durations, code.frequency_hz, code.once_pairs, code.repeat_pairs);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].protocol, "Panasonic");
  EXPECT_EQ(got[0].obc, 0x84);
}

}  // namespace
}  // namespace burstlex
