// Golden codes: for each protocol, a code whose durations are worked out by hand from its IRP,
// with nominal timings and fields whose bits read differently in either order, decoded to the
// fields it was built from. Nothing here shares code with the signal encoder, so a misreading
// of the notation common to the encoder and the decoder shows up as a failed case.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "burstlex/decode_loop_for_test.h"

namespace burstlex {
namespace {

// A bit coding: the burst units of each symbol, 0 first. Two symbols carry one bit each, four
// symbols two bits each.
struct Coding {
  // Indexed by symbol value, so symbols[2] is what the bit pair 10 sends. Positive numbers are
  // marks, negative ones spaces. The number of symbols must be a power of two, because bitsWith
  // derives the bits per symbol from it.
  std::vector<std::vector<double>> symbols;
};

// These constants last as long as the program, so a Train can keep a pointer to one. The ones
// given in µs go with a Train whose unit is 1.
const Coding kOneThree{{{1, -1}, {1, -3}}};      // <1,-1|1,-3>
const Coding kThreeSeven{{{1, -3}, {1, -7}}};    // <1,-3|1,-7>
// Here the symbol that starts with a mark means 0; in kRc6Bits it means 1. Equal halves of
// neighbouring symbols merge into bursts of two units.
const Coding kRc5Bits{{{1, -1}, {-1, 1}}};       // <1,-1|-1,1>
const Coding kRc6Bits{{{-1, 1}, {1, -1}}};       // <-1,1|1,-1>
const Coding kRc6Toggle{{{-2, 2}, {2, -2}}};     // <-2,2|2,-2>
const Coding kSonyBits{{{1, -1}, {2, -1}}};      // <1,-1|2,-1>
const Coding kRcaBits{{{1, -2}, {1, -4}}};       // <1,-2|1,-4>
const Coding kDishBits{{{1, -7}, {1, -4}}};      // <1,-7|1,-4>
const Coding kCableBits{{{1, -4.5}, {1, -9}}};   // <1,-4.5|1,-9>
const Coding kRecs80Bits{{{1, -31}, {1, -47}}};  // <1,-31|1,-47>
// The upper bit of the pair lengthens the mark, the lower one the space: symbol 2, bits 10, is a
// mark of two units and a space of one.
const Coding kDirecTvBits{{{1, -1}, {1, -2}, {2, -1}, {2, -2}}};
const Coding kThomsonBits{{{1, -4}, {1, -9}}};             // <1,-4|1,-9>
// A 1 holds two marks where a 0 holds one, yet both symbols last 11 units.
const Coding kZenithBits{{{1, -10}, {1, -1, 1, -8}}};      // <1,-10|1,-1,1,-8>
const Coding kVellemanBits{{{700, -5060}, {700, -7590}}};  // in µs
const Coding kNokia32Bits{{{164, -276}, {164, -445}, {164, -614}, {164, -783}}};  // in µs

// <210,-760|210,-896|...|210,-2800>: the nibble n is a 210 µs mark and a 760 + 136·n µs space.
Coding xmpBits() {
  Coding c;
  // The index is the nibble itself: 0 gets a space of 760 µs and 15 one of 760 + 2040 = 2800 µs.
  for (int n = 0; n < 16; ++n) c.symbols.push_back({210, -(760.0 + 136.0 * n)});
  return c;
}

// Bursts being laid down: signed µs (+ mark, - space), equal neighbours merged. A space at the
// very start is invisible and left out, but counts towards the padding of its frame.
struct Train {
  // Length of one unit in µs; put scales by it, putUs takes µs as they are.
  double unit = 1;
  // Not owned. bits uses this coding, while bitsWith is given its own.
  const Coding* coding = nullptr;
  bool msb = false;
  std::vector<double> bursts;
  // Total µs laid down, including a leading space that bursts leaves out, so it can exceed the sum
  // of the bursts.
  double elapsed = 0;
  // Value of elapsed when the current frame began; padTo measures from here, so one train can hold
  // several padded frames.
  double frame_start = 0;
};

// Stores the address of the coding, so the coding must outlive the train and its copies. A
// temporary passed here would leave the pointer dangling.
Train train(double unit, const Coding& coding, bool msb) {
  Train t;
  t.unit = unit;
  t.coding = &coding;
  t.msb = msb;
  return t;
}

void putUs(Train* t, double us) {
  // Time is added before the early return below, otherwise a frame starting with an unseen space
  // would get a gap that is too long.
  t->elapsed += std::fabs(us);
  if (t->bursts.empty() && us < 0) return;
  // Equal signs extend the last burst, so marks and spaces alternate in bursts. Two RC5 halves of
  // -889 µs become one space of 1778 µs.
  if (!t->bursts.empty() && (t->bursts.back() < 0) == (us < 0)) {
    t->bursts.back() += us;
  } else {
    t->bursts.push_back(us);
  }
}

void put(Train* t, double units) {
  putUs(t, units * t->unit);
}

void startFrame(Train* t) {
  t->frame_start = t->elapsed;
}

// ^total: the space that makes the frame last total µs from its start.
void padTo(Train* t, double total_us) {
  // The frame so far must be shorter than total_us, or the sign turns and a mark is laid down. The
  // gap merges with a space that already ends the frame, so the last burst can be longer than the
  // padding alone.
  putUs(t, -(t->frame_start + total_us - t->elapsed));
}

// X:n with the given coding and order.
void bitsWith(Train* t, uint32_t value, int n, const Coding& coding, bool msb) {
  std::vector<int> sent;
  // Puts the bits in sending order: from bit n - 1 down for msb first, from bit 0 up otherwise.
  // Higher bits of value are ignored, so callers can pass an inverted number unmasked, and n = 0
  // sends nothing.
  for (int i = 0; i < n; ++i) sent.push_back((value >> (msb ? n - 1 - i : i)) & 1);
  size_t per_symbol = 1;  // 2 symbols: one bit each, 4: two, 16: four
  while ((size_t{1} << per_symbol) < coding.symbols.size()) ++per_symbol;
  // Bits that do not fill a last symbol are dropped, so n must be a multiple of per_symbol.
  for (size_t i = 0; i + per_symbol <= sent.size(); i += per_symbol) {
    size_t symbol = 0;
    // The bit sent first becomes the symbol's upper bit in either order. The nibble 0xB sent msb
    // first in pairs gives 10 and 11, symbols 2 and 3.
    for (size_t k = 0; k < per_symbol; ++k) symbol = symbol * 2 + sent[i + k];
    // The unit comes from the train even when the coding is not the train's own.
    for (double u : coding.symbols[symbol]) put(t, u);
  }
}

void bits(Train* t, uint32_t value, int n) {
  bitsWith(t, value, n, *t->coding, t->msb);
}

uint32_t low(uint32_t value, int n) {
  // n must be below 32, since shifting a 32-bit value by its full width is undefined.
  return value & ((1u << n) - 1);
}
uint32_t inv(uint32_t value) {
  // Flips all 32 bits; the width given to bits, or a later call of low, cuts the result to the
  // field.
  return ~value;
}

struct Code {
  // Unsigned µs, mark and space in turn, the once part followed directly by the repeat part.
  std::vector<int32_t> durations;
  // Carrier in Hz; 0 stands for a code without one.
  int32_t frequency_hz;
  // Mark-and-space pairs in each part, which tell the decoder where the repeat part starts. An
  // empty part has 0.
  int32_t once_pairs;
  int32_t repeat_pairs;
};

// Each train must be empty or end with a space. An odd number of bursts would be halved downwards
// here, and the pair counts would no longer cover all the durations.
Code code(int32_t frequency_hz, const Train& once, const Train& repeat) {
  Code c{{},
         frequency_hz,
         static_cast<int32_t>(once.bursts.size() / 2),
         static_cast<int32_t>(repeat.bursts.size() / 2)};
  // The order must match once_pairs and repeat_pairs, which are applied to one joined list.
  for (const Train* part : {&once, &repeat}) {
    // The sign is dropped because position alone tells mark from space; fractions of a µs are
    // rounded.
    for (double b : part->bursts)
      c.durations.push_back(static_cast<int32_t>(std::lround(std::fabs(b))));
  }
  return c;
}

// ---- Frames, one function per IRP frame ----

void necFrame(Train* t, double lead, uint32_t d, uint32_t s, uint32_t f, uint32_t e) {
  // The fourth byte is sent as given, which lets the f16 cases pass a value that is not the
  // inverse of f. With lead 16 and bytes 0x35, 0x5B, 0x1C and its inverse, 17 ones and 15 zeros
  // make 123 units, 69372 µs, and padTo adds 38628 µs.
  startFrame(t);
  put(t, lead);
  put(t, -8);
  bits(t, d, 8);
  bits(t, s, 8);
  bits(t, f, 8);
  bits(t, e, 8);
  put(t, 1);
  padTo(t, 108000);
}

// Carries no field: 21 units are 11844 µs, so the closing gap is 96156 µs.
void necDitto(Train* t) {
  startFrame(t);
  put(t, 16);
  put(t, -4);
  put(t, 1);
  padTo(t, 108000);
}

// Sends one data bit, the lowest of d because the order is lsb first: 1 for 0x35.
void necxDitto(Train* t, uint32_t d) {
  startFrame(t);
  put(t, 8);
  put(t, -8);
  bits(t, d, 1);
  put(t, 1);
  padTo(t, 108000);
}

Code nec1(double lead, uint32_t d, uint32_t s, uint32_t f, uint32_t e) {
  // Copying the still empty train gives both parts the same unit, coding and bit order. The other
  // builders start in the same way.
  Train once = train(564, kOneThree, false), repeat = once;
  necFrame(&once, lead, d, s, f, e);
  // The lead decides the repeat: 16 units go with the ditto without data, any other lead with the
  // one that holds a bit of d.
  if (lead == 16) {
    necDitto(&repeat);
  } else {
    necxDitto(&repeat, d);
  }
  return code(38400, once, repeat);
}

// The once part stays empty and the whole frame is the repeat part; nec1 with the same fields
// differs only in this framing.
Code nec2(int32_t frequency_hz, double lead, uint32_t d, uint32_t s, uint32_t f, uint32_t e) {
  Train once = train(564, kOneThree, false), repeat = once;
  necFrame(&repeat, lead, d, s, f, e);
  return code(frequency_hz, once, repeat);
}

// An empty repeat part marks a frame that is sent a single time.
Code necOnce(double lead, uint32_t d, uint32_t s, uint32_t f) {
  Train once = train(564, kOneThree, false), repeat = once;
  necFrame(&once, lead, d, s, f, inv(f));
  return code(38400, once, repeat);
}

// Both frames lie in one repeat part. Each has 34 pairs, a lead-in, 32 bits and the closing mark
// with its gap, so the second decode is expected at pair 34.
Code pioneerPair(uint32_t d, uint32_t s, uint32_t f1, uint32_t f2) {
  Train once = train(564, kOneThree, false), repeat = once;
  necFrame(&repeat, 16, d, s, f1, inv(f1));
  necFrame(&repeat, 16, d, s, f2, inv(f2));
  return code(40000, once, repeat);
}

Code rc5(uint32_t d, uint32_t f, uint32_t toggle) {
  Train once = train(889, kRc5Bits, true), repeat = once;
  startFrame(&repeat);
  bits(&repeat, 1, 1);
  // The second bit is the inverse of function bit 6, so functions above 63 fit. For 0x5C it is 0
  // and the six bits below send 0x1C; for 0x1C it is 1.
  bits(&repeat, inv(f >> 6), 1);
  bits(&repeat, toggle, 1);
  bits(&repeat, d, 5);
  bits(&repeat, f, 6);
  // The 14 bits take 28 units, 24892 µs, which leaves 89108 µs. A last bit of 0 ends with a space,
  // so with f = 0x1C the final burst is 89997 µs.
  padTo(&repeat, 114000);
  return code(36000, once, repeat);
}

Code rc5x(uint32_t d, uint32_t s, uint32_t f, uint32_t toggle) {
  Train once = train(889, kRc5Bits, true), repeat = once;
  startFrame(&repeat);
  bits(&repeat, 1, 1);
  // Here the inverted bit extends the subdevice, not the function: 0x46 sends 0 here and 6 in its
  // six-bit field.
  bits(&repeat, inv(s >> 6), 1);
  bits(&repeat, toggle, 1);
  bits(&repeat, d, 5);
  // Four units of space split the device bits from the rest; they would merge with a half-bit
  // space on either side.
  put(&repeat, -4);
  bits(&repeat, s, 6);
  bits(&repeat, f, 6);
  padTo(&repeat, 114000);
  return code(36000, once, repeat);
}

// 6,-2,1:1,mode:3 and the double-width toggle, then the data fields (value, width).
Code rc6(uint32_t mode, uint32_t toggle, const std::vector<std::pair<uint32_t, int>>& data) {
  Train once = train(444, kRc6Bits, true), repeat = once;
  startFrame(&repeat);
  put(&repeat, 6);
  put(&repeat, -2);
  bits(&repeat, 1, 1);
  bits(&repeat, mode, 3);
  // The toggle's halves are two units long, so it needs a coding other than the train's.
  bitsWith(&repeat, toggle, 1, kRc6Toggle, true);
  for (const auto& field : data) bits(&repeat, field.first, field.second);
  padTo(&repeat, 107000);
  return code(36000, once, repeat);
}

Code mce(uint32_t d, uint32_t f, uint32_t toggle, uint32_t oem = 15) {
  Train once = train(444, kRc6Bits, true), repeat = once;
  startFrame(&repeat);
  put(&repeat, 6);
  put(&repeat, -2);
  bits(&repeat, 1, 1);
  bits(&repeat, 6, 3);
  put(&repeat, -2);
  put(&repeat, 2);
  bits(&repeat, 128, 8);
  bits(&repeat, oem, 8);
  bits(&repeat, toggle, 1);
  bits(&repeat, d, 7);
  bits(&repeat, f, 8);
  padTo(&repeat, 107000);
  return code(36000, once, repeat);
}

// The widths select the variant: 7 + 5 bits, 7 + 8 bits, or 7 + 5 + 8 with a subdevice. A sub_bits
// of 0 sends no subdevice.
Code sony(uint32_t f, uint32_t d, int device_bits, uint32_t s, int sub_bits) {
  Train once = train(600, kSonyBits, false), repeat = once;
  startFrame(&repeat);
  put(&repeat, 4);
  put(&repeat, -1);
  bits(&repeat, f, 7);
  bits(&repeat, d, device_bits);
  bits(&repeat, s, sub_bits);
  // No closing mark is sent, so the last bit's space of 600 µs becomes part of the gap. For the
  // 12-bit case 35 units are 21000 µs, the padding is 24000 and the last burst 24600 µs.
  padTo(&repeat, 45000);
  return code(40000, once, repeat);
}

// Has no lead-in, because only the first frame gets one. The gap has a fixed length, so the
// frame's duration depends on its bits.
void jvcFrame(Train* t, uint32_t d, uint32_t f) {
  bits(t, d, 8);
  bits(t, f, 8);
  put(t, 1);
  put(t, -45);
}

Code jvc(uint32_t d, uint32_t f) {
  Train once = train(525, kOneThree, false), repeat = once;
  // Only the once part starts with the lead-in; the repeats begin directly with data.
  put(&once, 16);
  put(&once, -8);
  jvcFrame(&once, d, f);
  jvcFrame(&repeat, d, f);
  return code(38000, once, repeat);
}

// 8,-4, the fields (value, width), 1,-173: the 432 µs family with check bytes.
Code kaseikyo(const std::vector<std::pair<uint32_t, int>>& fields) {
  Train once = train(432, kOneThree, false), repeat = once;
  put(&repeat, 8);
  put(&repeat, -4);
  // Fields go out in list order, each lsb first. The caller must supply the right check byte,
  // which also lets the broken cases pass a wrong one.
  for (const auto& field : fields) bits(&repeat, field.first, field.second);
  put(&repeat, 1);
  put(&repeat, -173);
  return code(37000, once, repeat);
}

uint32_t denonKCheck(uint32_t d, uint32_t s, uint32_t f) {
  // Equals the XOR of the three bytes that the fields form on the wire, not of the fields
  // themselves. For d = 0xB, s = 3 and f = 0x1C6 these are 0xB0, 0x63 and 0x1C, which gives 0xCF.
  return low((d * 16) ^ s ^ (f * 16) ^ low(f >> 4, 8), 8);
}

// D:5,F:8,c1:2,1,-165,D:5,~F:8,c2:2,1,-165
Code denonSharp(uint32_t d, uint32_t f, uint32_t c1, uint32_t c2) {
  Train once = train(264, kThreeSeven, false), repeat = once;
  for (uint32_t half = 0; half < 2; ++half) {
    bits(&repeat, d, 5);
    // Both halves repeat the device, but the second inverts the function. The two-bit constants
    // tell the protocols apart: 0 and 3 for Denon, 1 and 2 for Sharp.
    bits(&repeat, half == 0 ? f : inv(f), 8);
    bits(&repeat, half == 0 ? c1 : c2, 2);
    put(&repeat, 1);
    put(&repeat, -165);
  }
  return code(38000, once, repeat);
}

Code samsung36(uint32_t d, uint32_t s, uint32_t e, uint32_t f) {
  Train once = train(500, kOneThree, false), repeat = once;
  put(&repeat, 9);
  put(&repeat, -9);
  bits(&repeat, d, 8);
  bits(&repeat, s, 8);
  put(&repeat, 1);
  // A second gap inside the frame splits the first 16 bits from the rest.
  put(&repeat, -9);
  bits(&repeat, e, 4);
  bits(&repeat, f, 8);
  // Given in µs, not units, and merged with the space of the last function bit. For 0x1C that bit
  // is 0, so its space grows from 500 to 568 µs.
  putUs(&repeat, -68);
  bits(&repeat, inv(f), 8);
  put(&repeat, 1);
  put(&repeat, -118);
  return code(38000, once, repeat);
}

Code rca(int32_t frequency_hz, uint32_t d, uint32_t f) {
  Train once = train(460, kRcaBits, true), repeat = once;
  put(&repeat, 8);
  put(&repeat, -8);
  bits(&repeat, d, 4);
  bits(&repeat, f, 8);
  // The inverses repeat both fields at their own widths, so all 24 bits carry only 12 bits of
  // information.
  bits(&repeat, inv(d), 4);
  bits(&repeat, inv(f), 8);
  put(&repeat, 1);
  put(&repeat, -16);
  return code(frequency_hz, once, repeat);
}

Code mitsubishi(uint32_t d, uint32_t f) {
  Train once = train(300, kThreeSeven, false), repeat = once;
  bits(&repeat, d, 8);
  bits(&repeat, f, 8);
  put(&repeat, 1);
  put(&repeat, -80);
  return code(32600, once, repeat);
}

Code aiwa(uint32_t d, uint32_t s, uint32_t f) {
  Train once = train(550, kOneThree, false), repeat = once;
  put(&once, 16);
  put(&once, -8);
  bits(&once, d, 8);
  bits(&once, s, 5);
  bits(&once, inv(d), 8);
  bits(&once, inv(s), 5);
  bits(&once, f, 8);
  bits(&once, inv(f), 8);
  put(&once, 1);
  put(&once, -42);
  // The ditto has the lead-in and one mark but no fields, so device and function can come only
  // from the once part.
  for (double u : {16, -8, 1, -165}) put(&repeat, u);
  return code(38000, once, repeat);
}

void dishFrame(Train* t, uint32_t d, uint32_t s, uint32_t f) {
  bitsWith(t, f, 6, kDishBits, true);  // F:-6
  bits(t, s, 5);
  bits(t, d, 5);
  put(t, 1);
  put(t, -15);
}

Code dish(uint32_t d, uint32_t s, uint32_t f) {
  Train once = train(400, kDishBits, false), repeat = once;
  // A lone mark and gap come before the first frame only; the repeats start directly with the
  // function bits.
  put(&once, 1);
  put(&once, -15);
  dishFrame(&once, d, s, f);
  dishFrame(&repeat, d, s, f);
  return code(57600, once, repeat);
}

uint32_t cableCheck(uint32_t d, uint32_t f) {
  // Makes the device, both function nibbles and the check add up to a multiple of 16. For d = 13
  // and f = 0x1C, 13 + 12 + 1 = 26, so the check is 6 and the total 32. Unsigned subtraction
  // wraps, which keeps the low bits right.
  return low(0u - (d + low(f, 4) + low(f >> 4, 4)), 4);
}

Code cable(uint32_t d, uint32_t f, uint32_t c) {
  Train once = train(490, kCableBits, false), repeat = once;
  put(&once, 18);
  put(&once, -9);
  bits(&once, f, 8);
  bits(&once, d, 4);
  bits(&once, c, 4);
  put(&once, 1);
  put(&once, -84);
  // The ditto differs from the main lead-in by its shorter space, 4.5 units against 9.
  for (double u : {18.0, -4.5, 1.0, -178.0}) put(&repeat, u);
  return code(38700, once, repeat);
}

Code proton(uint32_t d, uint32_t f) {
  Train once = train(500, kOneThree, false), repeat = once;
  startFrame(&repeat);
  put(&repeat, 16);
  put(&repeat, -8);
  bits(&repeat, d, 8);
  put(&repeat, 1);
  // A second eight-unit space stands between device and function. For 0x35 and 0x1C the frame
  // takes 80 units, 40000 µs, and the padding below adds 23000 µs.
  put(&repeat, -8);
  bits(&repeat, f, 8);
  put(&repeat, 1);
  padTo(&repeat, 63000);
  return code(38000, once, repeat);
}

uint32_t direcTvCheck(uint32_t f) {
  // Weights the four bit pairs of f by 7, 5, 3 and 1 from the top and keeps the sum modulo 16.
  // 0x1C has the pairs 0, 1, 3, 0: 5 + 9 = 14. 0x6C has 1, 2, 3, 0: 7 + 10 + 9 = 26, which leaves
  // 10.
  return low(7 * low(f >> 6, 2) + 5 * low(f >> 4, 2) + 3 * low(f >> 2, 2) + low(f, 2), 4);
}

void direcTvData(Train* t, uint32_t d, uint32_t f, uint32_t c) {
  // Each field has an even width, so the 16 bits fill eight two-bit symbols.
  bits(t, d, 4);
  bits(t, f, 8);
  bits(t, c, 4);
  put(t, 1);
  put(t, -50);
}

// 5,(5,-2,data,1,-50)+: the lone 5 merges with the first frame's 5 into one 10-unit mark.
// Rotated: the once part is that first lead-in, the repeat part the data and the next lead-in.
Code direcTv(uint32_t d, uint32_t f, uint32_t c, bool rotated) {
  Train once = train(600, kDirecTvBits, true), repeat = once;
  // putUs merges the two marks into one of 6000 µs; the repeated lead-in has 3000 µs.
  put(&once, 5);
  put(&once, 5);
  put(&once, -2);
  if (rotated) {
    // The repeat part starts in the middle of the frame here, and its closing lead-in belongs to
    // the data of the next round. The signal on air is the same as in the other branch, only cut
    // elsewhere.
    direcTvData(&repeat, d, f, c);
    put(&repeat, 5);
    put(&repeat, -2);
  } else {
    direcTvData(&once, d, f, c);
    put(&repeat, 5);
    put(&repeat, -2);
    direcTvData(&repeat, d, f, c);
  }
  return code(38000, once, repeat);
}

Code emerson(uint32_t d, uint32_t f) {
  Train once = train(872, kOneThree, false), repeat = once;
  put(&repeat, 4);
  put(&repeat, -4);
  bits(&repeat, d, 6);
  bits(&repeat, f, 6);
  bits(&repeat, inv(d), 6);
  bits(&repeat, inv(f), 6);
  put(&repeat, 1);
  put(&repeat, -39);
  return code(36700, once, repeat);
}

void nrc17Frame(Train* t, const std::vector<std::pair<uint32_t, int>>& fields, double gap) {
  put(t, 1);
  put(t, -5);
  // Each frame starts with a fixed 1 bit after its lead-in.
  bits(t, 1, 1);
  for (const auto& field : fields) bits(t, field.first, field.second);
  // The gap is passed as a positive number of units and joins the last bit's space if that bit
  // ends with one. The start frame ends with a 1, so its 28 units become 29, or 14500 µs.
  put(t, -gap);
}

// The start frame and one data frame once, the data frame repeated; or the data frames only.
Code nrc17(uint32_t d, uint32_t s, uint32_t f, bool with_start) {
  Train once = train(500, kRc6Bits, false), repeat = once;
  // The function is sent first, ahead of device and subdevice, so the order differs from the
  // parameters.
  const std::vector<std::pair<uint32_t, int>> data = {{f, 8}, {d, 4}, {s, 4}};
  if (with_start) {
    // The start frame carries fixed values in place of the fields, and its gap is much shorter
    // than that of a data frame.
    nrc17Frame(&once, {{254, 8}, {255, 8}}, 28);
    nrc17Frame(&once, data, 220);
  }
  nrc17Frame(&repeat, data, 220);
  return code(38000, once, repeat);
}

Code recs80(int32_t frequency_hz, uint32_t d, uint32_t f, uint32_t toggle) {
  Train once = train(158, kRecs80Bits, true), repeat = once;
  bits(&repeat, 1, 1);
  bits(&repeat, toggle, 1);
  bits(&repeat, d, 3);
  bits(&repeat, f, 6);
  put(&repeat, 1);
  // The gap is a fixed time, independent of the 158 µs unit.
  putUs(&repeat, -45000);
  return code(frequency_hz, once, repeat);
}

// ---- Protocols found in real remotes' codes ----

Code thomson(uint32_t d, uint32_t toggle, uint32_t f) {
  Train once = train(500, kThomsonBits, false), repeat = once;
  bits(&repeat, d, 4);
  bits(&repeat, toggle, 1);
  bits(&repeat, f, 7);
  put(&repeat, 1);
  put(&repeat, -80);
  return code(33000, once, repeat);
}

Code bose(uint32_t f, uint32_t check) {
  Train once = train(500, kOneThree, true), repeat = once;
  put(&repeat, 2);
  put(&repeat, -3);
  bits(&repeat, f, 8);
  // The check is a parameter so that one builder can make both the golden code and the one with a
  // flipped bit.
  bits(&repeat, check, 8);
  put(&repeat, 1);
  putUs(&repeat, -50000);
  return code(38000, once, repeat);
}

// S:1,<1:2|2:2>(F:D),-90m: each of the D function bits, msb first, is the two bits 01 (0) or
// 10 (1) of the outer coding; the last symbol's space runs into the lead-out.
// `equal_at` >= 0 sends that function bit (counted from F's msb) as 11 instead.
Code zenith(uint32_t s, uint32_t d, uint32_t f, int equal_at = -1) {
  Train once = train(520, kZenithBits, true), repeat = once;
  bits(&repeat, s, 1);
  // The width d is not sent as a field: it shows only in the number of bit pairs, and the case
  // expects it back as the device.
  for (int i = static_cast<int>(d) - 1; i >= 0; --i) {
    const bool equal = static_cast<int>(d) - 1 - i == equal_at;
    // A 1 bit sends 10, a 0 bit 01, so 11 stands for neither. With d = 7 and equal_at = 3, bit 3
    // of f is the one replaced.
    bits(&repeat, equal ? 3 : ((f >> i) & 1) ? 2 : 1, 2);
  }
  // For f = 0x5A the last pair is 01, whose final space of 8 × 520 = 4160 µs makes the last burst
  // 94160 µs.
  putUs(&repeat, -90000);
  return code(40000, once, repeat);
}

Code samsung20(uint32_t d, uint32_t s, uint32_t f) {
  Train once = train(564, kOneThree, false), repeat = once;
  startFrame(&repeat);
  put(&repeat, 8);
  put(&repeat, -8);
  bits(&repeat, d, 6);
  bits(&repeat, s, 6);
  bits(&repeat, f, 8);
  put(&repeat, 1);
  padTo(&repeat, 108000);
  return code(38400, once, repeat);
}

Code velleman(uint32_t toggle, uint32_t d, uint32_t f) {
  // The unit is 1, so the numbers given to put below are µs.
  Train once = train(1, kVellemanBits, true), repeat = once;
  bits(&repeat, 1, 1);
  bits(&repeat, toggle, 1);
  bits(&repeat, d, 3);
  bits(&repeat, f, 6);
  put(&repeat, 700);
  put(&repeat, -55000);
  return code(38000, once, repeat);
}

Code panasonicOld(uint32_t d, uint32_t f) {
  Train once = train(833, kOneThree, false), repeat = once;
  put(&repeat, 4);
  put(&repeat, -4);
  bits(&repeat, d, 5);
  bits(&repeat, f, 6);
  bits(&repeat, inv(d), 5);
  bits(&repeat, inv(f), 6);
  put(&repeat, 1);
  putUs(&repeat, -44000);
  return code(57600, once, repeat);
}

// X = M:4 ^ M:4:4 ^ N:4 ^ N:4:4, the maker code's parity nibble.
uint32_t makerParity(uint32_t m, uint32_t n) {
  // XORs the four nibbles of the two maker bytes; low removes what the unshifted upper nibbles
  // leave above bit 3. For 0x43 and 0x53 it is 3 ^ 4 ^ 3 ^ 5 = 1.
  return low(m ^ (m >> 4) ^ n ^ (n >> 4), 4);
}
// G = (X + 16×D) ^ S ^ F
uint32_t kaseikyoCheck(uint32_t x, uint32_t d, uint32_t s, uint32_t f) {
  // x and d form one byte, with x in the lower nibble as it is sent. For x = 1, d = 0xB, s = 0x5B
  // and f = 0x1C: 0xB1 ^ 0x5B ^ 0x1C = 0xF6.
  return low((x + 16 * d) ^ s ^ f, 8);
}

Code nokia32(uint32_t d, uint32_t s, uint32_t toggle, uint32_t x, uint32_t f) {
  Train once = train(1, kNokia32Bits, true), repeat = once;
  startFrame(&repeat);
  put(&repeat, 412);
  put(&repeat, -276);
  bits(&repeat, d, 8);
  bits(&repeat, s, 8);
  // Two separate calls would lose bits, since bitsWith drops what does not fill a two-bit symbol.
  // x must stay below 128 to leave the toggle intact: 1 and 0x1C make 0x9C.
  bits(&repeat, toggle << 7 | x, 8);  // T:1,X:7: T and X's top bit share a symbol
  bits(&repeat, f, 8);
  put(&repeat, 164);
  padTo(&repeat, 100000);
  return code(36000, once, repeat);
}

// The nibbles of one XMP half in the order sent, its check nibble at index 1 made so that
// all eight add up to 0 modulo 16.
std::vector<uint32_t> xmpHalf(std::vector<uint32_t> nibbles, uint32_t broken) {
  uint32_t sum = 0;
  // The sum takes in nibbles[1] as well, so it must be 0 on entry.
  for (uint32_t n : nibbles) sum += n;
  // For the first half 5, 0, 11, 15, 4, 4, 3, 5 the sum is 47 and the check 1, giving 48. Flipping
  // bits after the check is computed leaves the other nibbles as they were.
  nibbles[1] = low(0u - sum, 4) ^ broken;
  return nibbles;
}

// `broken1` and `broken2` flip bits of the check nibbles C1 and C2.
void xmpFrame(Train* t, uint32_t o, uint32_t d, uint32_t s, uint32_t toggle, uint32_t f,
              uint32_t broken1, uint32_t broken2) {
  const Coding bits16 = xmpBits();
  const std::vector<uint32_t> first =
      xmpHalf({s >> 4, 0, low(s, 4), 15, o >> 4, low(o, 4), d >> 4, low(d, 4)}, broken1);
  // The toggle nibble is part of this sum, so the check differs between first frame and repeats: 3
  // with toggle 0 and 11 with toggle 8 for the golden fields.
  const std::vector<uint32_t> second =
      xmpHalf({s >> 4, 0, toggle, low(s, 4), f >> 4, low(f, 4), 0, 0}, broken2);
  for (uint32_t n : first) bitsWith(t, n, 4, bits16, true);
  // A nibble ends with a space that carries its value, so this mark must close the last one before
  // the gap; without it both would merge.
  put(t, 210);
  putUs(t, -13800);
  for (uint32_t n : second) bitsWith(t, n, 4, bits16, true);
  put(t, 210);
  putUs(t, -80400);
}

// T is 0 in the first frame and 8 in the repeats.
Code xmp(uint32_t o, uint32_t d, uint32_t s, uint32_t f, uint32_t broken1 = 0,
         uint32_t broken2 = 0) {
  // Must outlive both trains, which keep its address.
  const Coding bits16 = xmpBits();
  Train once = train(1, bits16, true), repeat = once;
  // The flips go into both parts, so neither the first frame nor the repeats hold a correct check.
  xmpFrame(&once, o, d, s, 0, f, broken1, broken2);
  xmpFrame(&repeat, o, d, s, 8, f, broken1, broken2);
  return code(38000, once, repeat);
}

// ---- Protocols of a collection of real remote definitions ----

// 1,-5,1023:10,-44 before the command frame (1,-5,1:1,F:6,D:3,-236), repeated alone; or the
// command frames only.
Code blaupunkt(uint32_t d, uint32_t f, bool with_start) {
  Train once = train(512, kRc6Bits, false), repeat = once;
  if (with_start) {
    put(&once, 1);
    put(&once, -5);
    bits(&once, 1023, 10);
    put(&once, -44);
    nrc17Frame(&once, {{f, 6}, {d, 3}}, 236);
  }
  nrc17Frame(&repeat, {{f, 6}, {d, 3}}, 236);
  return code(30300, once, repeat);
}

// `lead` units in each of the two lead spaces (5 nominal, 7 as many codes hold them).
Code paceMss(uint32_t toggle, uint32_t d, uint32_t f, double lead) {
  const Coding bits17{{{1, -7}, {1, -11}}};
  Train once = train(630, bits17, true), repeat = once;
  startFrame(&repeat);
  put(&repeat, 1);
  put(&repeat, -lead);
  put(&repeat, 1);
  put(&repeat, -lead);
  bits(&repeat, toggle, 1);
  bits(&repeat, d, 1);
  bits(&repeat, f, 8);
  put(&repeat, 1);
  padTo(&repeat, 120000);
  return code(38000, once, repeat);
}

uint32_t ones(uint32_t v) {
  uint32_t n = 0;
  for (; v != 0; v >>= 1) n += v & 1;
  return n;
}

// The four parity bits C0..C3 in the order sent; `broken` flips some of them.
uint32_t gi4dtvParity(uint32_t d, uint32_t f, uint32_t broken) {
  const uint32_t c0 = (ones(f & 25) + ones(d & 1)) & 1, c1 = (ones(f & 43) + ones(d & 3)) & 1;
  const uint32_t c2 = (ones(f & 22) + ones(d & 3)) & 1, c3 = (ones(f & 44) + ones(d & 2)) & 1;
  return (c0 | c1 << 1 | c2 << 2 | c3 << 3) ^ broken;
}

Code gi4dtv(uint32_t d, uint32_t f, uint32_t broken) {
  Train once = train(992, kOneThree, false), repeat = once;
  put(&repeat, 5);
  put(&repeat, -2);
  bits(&repeat, f, 6);
  bits(&repeat, d, 2);
  bits(&repeat, gi4dtvParity(d, f, broken), 4);  // lsb first: C0 first
  put(&repeat, 1);
  put(&repeat, -60);
  return code(37300, once, repeat);
}

// NEC1's frame without S at a 560 µs unit, then a ditto.
Code dgtec(uint32_t d, uint32_t f) {
  Train once = train(560, kOneThree, false), repeat = once;
  startFrame(&once);
  put(&once, 16);
  put(&once, -8);
  bits(&once, d, 8);
  bits(&once, f, 8);
  bits(&once, inv(f), 8);
  put(&once, 1);
  padTo(&once, 108000);
  startFrame(&repeat);
  put(&repeat, 16);
  put(&repeat, -4);
  put(&repeat, 1);
  padTo(&repeat, 108000);
  return code(38000, once, repeat);
}

// B&O's frame, 200u,-1,200u,-1,200u,-5,D:9,F:8,200u,-4,200u,-100m at a 3125 µs unit, sent once
// at 455 kHz; `spaces`: the 17 bits' spaces in units, as sent.
Code bAndO(std::initializer_list<double> spaces) {
  Train once = train(3125, kOneThree, true), repeat = once;
  for (double lead : {-1, -1, -5}) {
    putUs(&once, 200);
    put(&once, lead);
  }
  for (double space : spaces) {
    putUs(&once, 200);
    put(&once, -space);
  }
  putUs(&once, 200);
  put(&once, -4);
  putUs(&once, 200);
  putUs(&once, -100000);
  return code(455000, once, repeat);
}

// Solidtek16's three copies of D=5 F=0x2C in µs, marks and spaces merged by hand from the
// halves -624,468 (a 0) and 468,-624 (a 1) after the 1820,-590 lead-in. The bits, lsb first:
// 0, D 1010, F 0011010, R, C (F:4 + F:3:4 + 8 R = 14, then 22) 0111 or 0110, 1.
Code solidtek16() {
  const std::vector<int32_t> first = {1820, 1214, 936, 1248, 936, 1248, 468, 624,   468, 624,
                                      936,  624,  468, 1248, 936, 1248, 468, 624,   468, 624,
                                      936,  624,  468, 624,  468, 624,  468, 143624};
  const std::vector<int32_t> again = {1820, 1214, 936, 1248, 936, 1248, 468, 624,
                                      468,  624,  936, 624,  468, 1248, 936, 1248,
                                      936,  1248, 936, 624,  468, 1248, 936, 143624};
  Code c{first, 38000, 0, 0};
  for (int copy = 0; copy < 2; ++copy)
    c.durations.insert(c.durations.end(), again.begin(), again.end());
  c.once_pairs = static_cast<int32_t>(c.durations.size() / 2);
  return c;
}

// 1,-11,F:6,S:5,D:2,1,-11 at a 535 µs unit, 0 sent as 1,-5 and 1 as 1,-3; the repeat part holds
// the frame again without its lead-in. `spaces`: the 13 bits' spaces in units, as sent. A lone
// frame: the once part holds the frame without its lead-in, and nothing repeats.
Code dishplayer(std::initializer_list<double> spaces, bool lone = false) {
  Train once = train(535, kOneThree, true), repeat = once;
  if (!lone) {
    put(&once, 1);
    put(&once, -11);
  }
  for (Train* t : {&once, &repeat}) {
    if (lone && t == &repeat) break;
    for (double space : spaces) {
      put(t, 1);
      put(t, -space);
    }
    put(t, 1);
    put(t, -11);
  }
  return code(38400, once, repeat);
}

// 16,-8,D:4,~D:4,F:8,~F:8,1,^105m at a 540 µs unit, then (where asked) the repeat frame
// 16,-8,F:8,1,^105m.
Code kathrein(uint32_t d, uint32_t not_d, uint32_t f, bool repeat_frame) {
  Train once = train(540, kOneThree, false), repeat = once;
  startFrame(&once);
  put(&once, 16);
  put(&once, -8);
  bits(&once, d, 4);
  bits(&once, not_d, 4);
  bits(&once, f, 8);
  bits(&once, inv(f), 8);
  put(&once, 1);
  padTo(&once, 105000);
  if (repeat_frame) {
    startFrame(&repeat);
    put(&repeat, 16);
    put(&repeat, -8);
    bits(&repeat, f, 8);
    put(&repeat, 1);
    padTo(&repeat, 105000);
  }
  return code(38000, once, repeat);
}

// 10,-5,0:1,F:6,768:10,1,-10m at a 300 µs unit, lsb first.
Code interVideo(uint32_t f) {
  Train once = train(300, kOneThree, false), repeat = once;
  put(&repeat, 10);
  put(&repeat, -5);
  bits(&repeat, 0, 1);
  bits(&repeat, f, 6);
  bits(&repeat, 768, 10);
  put(&repeat, 1);
  putUs(&repeat, -10000);
  return code(38000, once, repeat);
}

// No carrier: 44 µs marks, a 0 in a 7.5 ms space, a 1 in 11.5 ms; F:5 lsb first.
Code jerrold(uint32_t f) {
  const Coding jerrold_bits{{{44, -7500}, {44, -11500}}};
  Train once = train(1, jerrold_bits, false), repeat = once;
  bits(&repeat, f, 5);
  put(&repeat, 44);
  putUs(&repeat, -23500);
  return code(0, once, repeat);
}

// start:1,T:1,D:3,F:6,1,^138m at a 180 µs unit, msb first (RECS80's coding).
Code recs80_0068(uint32_t start, uint32_t toggle, uint32_t d, uint32_t f) {
  Train once = train(180, kRecs80Bits, true), repeat = once;
  startFrame(&repeat);
  bits(&repeat, start, 1);
  bits(&repeat, toggle, 1);
  bits(&repeat, d, 3);
  bits(&repeat, f, 6);
  put(&repeat, 1);
  padTo(&repeat, 138000);
  return code(33300, once, repeat);
}

// 5,-3,F:6,S:2,D:8,1,-60 at a 1000 µs unit, msb first.
Code giRg(uint32_t d, uint32_t s, uint32_t f) {
  Train once = train(1000, kOneThree, true), repeat = once;
  put(&repeat, 5);
  put(&repeat, -3);
  bits(&repeat, f, 6);
  bits(&repeat, s, 2);
  bits(&repeat, d, 8);
  put(&repeat, 1);
  put(&repeat, -60);
  return code(37300, once, repeat);
}

// 15,-10, then the fields two bits a symbol (6,-10|6,-16|6,-22|6,-28), 6,^100m; the unit one
// period of 36 kHz, msb first.
Code nokia(const std::vector<std::pair<uint32_t, int>>& fields) {
  const Coding nokia_bits{{{6, -10}, {6, -16}, {6, -22}, {6, -28}}};
  Train once = train(1e6 / 36000, nokia_bits, true), repeat = once;
  startFrame(&repeat);
  put(&repeat, 15);
  put(&repeat, -10);
  for (const auto& field : fields) bits(&repeat, field.first, field.second);
  put(&repeat, 6);
  padTo(&repeat, 100000);
  return code(36000, once, repeat);
}

// 1,-1,D:4,F:8,P:1,1,^100m in pulse width (1,-3|3,-1) at 520 µs, msb first; P = 1 - the parity
// of F.
Code gxb(uint32_t d, uint32_t f) {
  const Coding gxb_bits{{{1, -3}, {3, -1}}};
  Train once = train(520, gxb_bits, true), repeat = once;
  startFrame(&repeat);
  put(&repeat, 1);
  put(&repeat, -1);
  bits(&repeat, d, 4);
  bits(&repeat, f, 8);
  bits(&repeat, 1 - (ones(f) & 1), 1);
  put(&repeat, 1);
  padTo(&repeat, 100000);
  return code(38300, once, repeat);
}

// 3,3:2,D:8,F:8,S:8,E:4,C:4,-77 at a 310 µs unit, msb first, two bits a symbol sent as a mark
// in one of four slots (1000, 0100, 0010, 0001); C adds up the nibbles of D, F, S and E.
Code sejin(int32_t frequency_hz, uint32_t d, uint32_t f, uint32_t s, uint32_t e, uint32_t c) {
  const Coding sejin_bits{{{1, -3}, {-1, 1, -2}, {-2, 1, -1}, {-3, 1}}};
  Train once = train(310, sejin_bits, true), repeat = once;
  put(&repeat, 3);
  bits(&repeat, 3, 2);
  bits(&repeat, d, 8);
  bits(&repeat, f, 8);
  bits(&repeat, s, 8);
  bits(&repeat, e, 4);
  bits(&repeat, c, 4);
  put(&repeat, -77);
  return code(frequency_hz, once, repeat);
}

// (D:3,S:1,F:8,-80)2 at a 422 µs unit, pulse width, lsb first: the frame twice once, and
// again in the repeat part.
Code f12(uint32_t d, uint32_t s, uint32_t f) {
  const Coding f12_bits{{{1, -3}, {3, -1}}};
  Train once = train(422, f12_bits, false), repeat = once;
  for (Train* t : {&once, &once, &repeat}) {
    bits(t, d, 3);
    bits(t, s, 1);
    bits(t, f, 8);
    put(t, -80);
  }
  return code(37900, once, repeat);
}

// NRC17's scheme: the start frame (254:8,127:7, 15 ms) and one data frame (F:8,D:7, 110 ms) once,
// the data frame repeated.
Code nrc16(uint32_t d, uint32_t f) {
  Train once = train(500, kRc6Bits, false), repeat = once;
  nrc17Frame(&once, {{254, 8}, {127, 7}}, 30);
  nrc17Frame(&once, {{f, 8}, {d, 7}}, 220);
  nrc17Frame(&repeat, {{f, 8}, {d, 7}}, 220);
  return code(38000, once, repeat);
}

// 1,~D:1:5,T:1,D:5,F:7,^114m in RC5's coding: with D below 32 the second start bit is 1.
Code rc5_7f(uint32_t d, uint32_t f, uint32_t toggle) {
  Train once = train(889, kRc5Bits, true), repeat = once;
  startFrame(&repeat);
  bits(&repeat, 1, 1);
  bits(&repeat, inv(d >> 5), 1);
  bits(&repeat, toggle, 1);
  bits(&repeat, d, 5);
  bits(&repeat, f, 7);
  padTo(&repeat, 114000);
  return code(36000, once, repeat);
}

// 806u,-2960u,1346u,T:1,F:8,D:7,-100 at a 578 µs unit, msb first, two bits a symbol of six
// units: 0 -4,2; 1 -3,1,-1,1; 2 -2,1,-2,1; 3 -1,1,-3,1.
Code grundig16(uint32_t toggle, uint32_t f, uint32_t d) {
  const Coding grundig_bits{{{-4, 2}, {-3, 1, -1, 1}, {-2, 1, -2, 1}, {-1, 1, -3, 1}}};
  Train once = train(578, grundig_bits, true), repeat = once;
  putUs(&repeat, 806);
  putUs(&repeat, -2960);
  putUs(&repeat, 1346);
  bits(&repeat, (toggle << 15) | (f << 7) | d, 16);
  put(&repeat, -100);
  return code(35700, once, repeat);
}

// 1,~F:1:6,T:1,D:6,F:6,^114m in RC5's coding.
Code streamZap(uint32_t d, uint32_t f, uint32_t toggle) {
  Train once = train(889, kRc5Bits, true), repeat = once;
  startFrame(&repeat);
  bits(&repeat, 1, 1);
  bits(&repeat, inv(f >> 6), 1);
  bits(&repeat, toggle, 1);
  bits(&repeat, d, 6);
  bits(&repeat, f, 6);
  padTo(&repeat, 114000);
  return code(36000, once, repeat);
}

// RC6 mode 6 with D:8,S:8,F:8 and a 100 ms gap.
Code replay(uint32_t toggle, uint32_t d, uint32_t s, uint32_t f) {
  Train once = train(444, kRc6Bits, true), repeat = once;
  put(&repeat, 6);
  put(&repeat, -2);
  bits(&repeat, 1, 1);
  bits(&repeat, 6, 3);
  bitsWith(&repeat, toggle, 1, kRc6Toggle, true);
  bits(&repeat, d, 8);
  bits(&repeat, s, 8);
  bits(&repeat, f, 8);
  putUs(&repeat, -100000);
  return code(36000, once, repeat);
}

// RC6 of mode m with D:8,S:12,F:8 and a 100 ms gap.
Code rc6M28(uint32_t m, uint32_t toggle, uint32_t d, uint32_t s, uint32_t f) {
  Train once = train(444, kRc6Bits, true), repeat = once;
  put(&repeat, 6);
  put(&repeat, -2);
  bits(&repeat, 1, 1);
  bits(&repeat, m, 3);
  bitsWith(&repeat, toggle, 1, kRc6Toggle, true);
  bits(&repeat, d, 8);
  bits(&repeat, s, 12);
  bits(&repeat, f, 8);
  putUs(&repeat, -100000);
  return code(36000, once, repeat);
}

// Kaseikyo's frame with the maker bytes 67, 83 and the check byte D + S's nibbles + F's nibbles;
// the repeat part the 8,-8,1,-100 frame.
Code teacK(uint32_t x, uint32_t d, uint32_t s, uint32_t f, uint32_t broken) {
  Train once = train(432, kOneThree, false), repeat = once;
  const uint32_t check = low(d + low(s, 4) + (s >> 4) + low(f, 4) + (f >> 4), 8) ^ broken;
  put(&once, 8);
  put(&once, -4);
  for (const auto& field : std::vector<std::pair<uint32_t, int>>{
           {67, 8}, {83, 8}, {x, 4}, {d, 4}, {s, 8}, {f, 8}, {check, 8}}) {
    bits(&once, field.first, field.second);
  }
  put(&once, 1);
  put(&once, -100);
  put(&repeat, 8);
  put(&repeat, -8);
  put(&repeat, 1);
  put(&repeat, -100);
  return code(37000, once, repeat);
}

// 8,-4,170:8,90:8,15:4,D:4,S:8,F:8,E:4,C:4,1,-48 at 400 µs, lsb first; C is D ^ the nibbles
// of S and F ^ E.
Code sharpDvd(uint32_t d, uint32_t s, uint32_t f, uint32_t e, uint32_t broken) {
  Train once = train(400, kOneThree, false), repeat = once;
  const uint32_t check = (d ^ low(s, 4) ^ (s >> 4) ^ low(f, 4) ^ (f >> 4) ^ e) ^ broken;
  put(&repeat, 8);
  put(&repeat, -4);
  for (const auto& field : std::vector<std::pair<uint32_t, int>>{
           {170, 8}, {90, 8}, {15, 4}, {d, 4}, {s, 8}, {f, 8}, {e, 4}, {check, 4}}) {
    bits(&repeat, field.first, field.second);
  }
  put(&repeat, 1);
  put(&repeat, -48);
  return code(38000, once, repeat);
}

// ---- The table ----

constexpr int32_t kNone = -1;

struct Want {
  std::string protocol;
  // kNone where the decoder is expected to report no value.
  int32_t device, subdevice, obc;
  int32_t hex0;  // the rest of hex is -1; all of it where hex0 is -1
  std::string misc;
  std::string decode_text;  // "start_pairs"; empty: not checked
};

struct GoldenCase {
  // Becomes part of the test's name, so it must be unique and use only letters, digits and
  // underscores. Protocol names with a hyphen or a dot are respelled here.
  const char* name;
  // A plain function pointer, so the lambdas cannot capture; the code is built only when its test
  // runs.
  Code (*build)();
  // Expected decodes in the order decodeAll returns them; extra or missing ones fail the case.
  std::vector<Want> want;
  const char* skip;  // why the case cannot be judged yet; null when it runs
};

// reverseByte(255 - F), the NEC-family hex[0].
int32_t necHex(uint32_t f) {
  // For 0x1C: 255 - 28 = 0xE3, bits 11100011, which reversed are 11000111 = 0xC7. The first case
  // states that number directly.
  uint32_t v = 255 - f, r = 0;
  for (int i = 0; i < 8; ++i) r |= ((v >> i) & 1) << (7 - i);
  return static_cast<int32_t>(r);
}

const GoldenCase kCases[] = {
    {"NEC1",
     [] { return nec1(16, 0x35, 0x5B, 0x1C, inv(0x1C)); },
     {{"NEC1", 0x35, 0x5B, 0x1C, 0xC7, "", ""}},
     nullptr},
    {"NEC1_SubdeviceImplied",
     [] { return nec1(16, 0x35, 0xCA, 0x1C, inv(0x1C)); },
     {{"NEC1", 0x35, kNone, 0x1C, 0xC7, "", ""}},
     nullptr},
    {"NEC2",
     [] { return nec2(38400, 16, 0x35, 0x5B, 0x1C, inv(0x1C)); },
     {{"NEC2", 0x35, 0x5B, 0x1C, necHex(0x1C), "", ""}},
     nullptr},
    {"NEC",
     [] { return necOnce(16, 0x35, 0x5B, 0x1C); },
     {{"NEC", 0x35, 0x5B, 0x1C, necHex(0x1C), "", ""}},
     nullptr},
    {"NECx1",
     [] { return nec1(8, 0x35, 0x5B, 0x1C, inv(0x1C)); },
     {{"NECx1", 0x35, 0x5B, 0x1C, necHex(0x1C), "", ""}},
     nullptr},
    {"NECx2",
     [] { return nec2(38400, 8, 0x35, 0xCA, 0x1C, inv(0x1C)); },
     {{"NECx2", 0x35, kNone, 0x1C, necHex(0x1C), "", ""}},
     nullptr},
    {"NECx",
     [] { return necOnce(8, 0x35, 0x5B, 0x1C); },
     {{"NECx", 0x35, 0x5B, 0x1C, necHex(0x1C), "", ""}},
     nullptr},
    {"NEC1_f16",
     [] { return nec1(16, 0x35, 0x5B, 0x1C, 0x07); },
     {{"NEC1-f16", 0x35, 0x5B, 0x1C, necHex(0x1C), "E=7", ""}},
     nullptr},
    {"NECx_f16",
     [] { return nec2(38400, 8, 0x35, 0x5B, 0x1C, 0x07); },
     {{"NECx-f16", 0x35, 0x5B, 0x1C, necHex(0x1C), "E=7", ""}},
     nullptr},
    {"Pioneer",
     [] { return nec2(40000, 16, 0x35, 0x5B, 0x1C, inv(0x1C)); },
     {{"Pioneer", 0x35, 0x5B, 0x1C, necHex(0x1C), "", ""}},
     nullptr},
    {"Pioneer_TwoFrames",
     [] { return pioneerPair(0x35, 0xCA, 0x1C, 0x4B); },
     {{"Pioneer", 0x35, kNone, 0x1C, necHex(0x1C), "", "0_34"},
      {"Pioneer", 0x35, kNone, 0x4B, necHex(0x4B), "", "34_34"}},
     nullptr},
    {"RC5",
     [] { return rc5(0x0B, 0x1C, 1); },
     {{"RC5", 0x0B, kNone, 0x1C, kNone, "T=1", ""}},
     nullptr},
    {"RC5_FunctionAbove63",
     [] { return rc5(0x0B, 0x5C, 1); },
     {{"RC5", 0x0B, kNone, 0x5C, kNone, "T=1", ""}},
     nullptr},
    {"RC5x",
     [] { return rc5x(0x0B, 0x46, 0x1C, 1); },
     {{"RC5x", 0x0B, 0x46, 0x1C, kNone, "T=1", ""}},
     nullptr},
    {"RC6",
     [] {
       return rc6(0, 1, {{0x35, 8}, {0x1C, 8}});
     },
     {{"RC6", 0x35, kNone, 0x1C, kNone, "T=1", ""}},
     nullptr},
    {"RC6_6_20",
     [] {
       // Mode 6 with 8 + 4 + 8 data bits, against mode 0 with 16 in the case above.
       return rc6(6, 1, {{0x35, 8}, {0x3, 4}, {0x1C, 8}});
     },
     {{"RC6-6-20", 0x35, 0x3, 0x1C, kNone, "T=1", ""}},
     nullptr},
    {"MCE",
     [] { return mce(0x35, 0x1C, 1); },
     {{"MCE", 0x35, kNone, 0x1C, kNone, "T=1", ""}},
     nullptr},
    {"MCE_OtherOemByte",
     [] { return mce(0x35, 0x1C, 0, 0x14); },
     {{"MCE", 0x35, 0x14, 0x1C, kNone, "T=0", ""}},
     nullptr},
    {"Sony12",
     [] { return sony(0x2C, 0x0B, 5, 0, 0); },
     {{"Sony12", 0x0B, kNone, 0x2C, kNone, "", ""}},
     nullptr},
    {"Sony15",
     [] { return sony(0x2C, 0x35, 8, 0, 0); },
     {{"Sony15", 0x35, kNone, 0x2C, kNone, "", ""}},
     nullptr},
    {"Sony20",
     [] { return sony(0x2C, 0x0B, 5, 0x5B, 8); },
     {{"Sony20", 0x0B, 0x5B, 0x2C, kNone, "", ""}},
     nullptr},
    {"JVC", [] { return jvc(0x35, 0x1C); }, {{"JVC", 0x35, kNone, 0x1C, kNone, "", ""}}, nullptr},
    {"Panasonic",
     [] {
       return kaseikyo({{2, 8}, {32, 8}, {0x35, 8}, {0x5B, 8}, {0x1C, 8}, {0x35 ^ 0x5B ^ 0x1C, 8}});
     },
     {{"Panasonic", 0x35, 0x5B, 0x1C, kNone, "", ""}},
     nullptr},
    {"Panasonic2",
     [] {
       return kaseikyo({{2, 8},
                        {32, 8},
                        {0x35, 8},
                        {0x5B, 8},
                        {0x06, 8},
                        {0x1C, 8},
                        {0x35 ^ 0x5B ^ 0x06 ^ 0x1C, 8}});
     },
     {{"Panasonic2", 0x35, 0x5B, 0x1C, kNone, "X=6", ""}},
     nullptr},
    {"JVC_48",
     [] {
       return kaseikyo({{3, 8}, {1, 8}, {0x35, 8}, {0x5B, 8}, {0x1C, 8}, {0x35 ^ 0x5B ^ 0x1C, 8}});
     },
     {{"JVC-48", 0x35, 0x5B, 0x1C, kNone, "", ""}},
     nullptr},
    {"Denon_K",
     [] {
       return kaseikyo({{84, 8},
                        {50, 8},
                        {0, 4},
                        {0xB, 4},
                        {0x3, 4},
                        {0x1C6, 12},
                        {denonKCheck(0xB, 0x3, 0x1C6), 8}});
     },
     {{"Denon-K", 0xB, 0x3, 0x1C6, kNone, "", ""}},
     nullptr},
    {"Denon",
     [] { return denonSharp(0x0B, 0x1C, 0, 3); },
     {{"Denon", 0x0B, kNone, 0x1C, kNone, "", ""}},
     nullptr},
    {"Sharp",
     [] { return denonSharp(0x0B, 0x1C, 1, 2); },
     {{"Sharp", 0x0B, kNone, 0x1C, kNone, "", ""}},
     nullptr},
    {"Samsung36",
     [] { return samsung36(0x35, 0x5B, 0x3, 0x1C); },
     {{"Samsung36", 0x35, 0x5B, 0x1C, kNone, "E=3", ""}},
     nullptr},
    {"RCA",
     [] { return rca(58000, 0xB, 0x1C); },
     {{"RCA", 0xB, kNone, 0x1C, kNone, "", ""}},
     nullptr},
    {"RCA_38",
     [] { return rca(38700, 0xB, 0x1C); },
     {{"RCA-38", 0xB, kNone, 0x1C, kNone, "", ""}},
     nullptr},
    {"Mitsubishi",
     [] { return mitsubishi(0x35, 0x1C); },
     {{"Mitsubishi", 0x35, kNone, 0x1C, kNone, "", ""}},
     nullptr},
    {"Aiwa",
     [] { return aiwa(0x35, 0x0B, 0x1C); },
     {{"Aiwa", 0x35, 0x0B, 0x1C, kNone, "", ""}},
     nullptr},
    {"Dish_Network",
     [] { return dish(0x06, 0x0B, 0x2C); },
     {{"Dish_Network", 0x06, 0x0B, 0x2C, kNone, "", ""}},
     nullptr},
    {"GI_Cable",
     [] { return cable(0xD, 0x1C, cableCheck(0xD, 0x1C)); },
     {{"G.I.Cable", 0xD, kNone, 0x1C, kNone, "", ""}},
     nullptr},
    {"Proton",
     [] { return proton(0x35, 0x1C); },
     {{"Proton", 0x35, kNone, 0x1C, kNone, "", ""}},
     nullptr},
    {"DirecTV",
     [] { return direcTv(0xB, 0x1C, direcTvCheck(0x1C), false); },
     {{"DirecTV", 0xB, kNone, 0x1C, kNone, "", ""}},
     nullptr},
    {"DirecTV_Rotated",
     [] { return direcTv(0xB, 0x6C, direcTvCheck(0x6C), true); },
     {{"DirecTV", 0xB, kNone, 0x6C, kNone, "", ""}},
     nullptr},
    {"Emerson",
     [] { return emerson(0x2B, 0x1C); },
     {{"Emerson", 0x2B, kNone, 0x1C, kNone, "", ""}},
     nullptr},
    {"NRC17",
     [] { return nrc17(0xB, 0x3, 0x1C, true); },
     {{"NRC17", 0xB, 0x3, 0x1C, kNone, "", ""}},
     nullptr},
    {"NRC17_DataFramesOnly",
     [] { return nrc17(0xB, 0x3, 0x1C, false); },
     {{"NRC17", 0xB, 0x3, 0x1C, kNone, "", ""}},
     nullptr},
    {"RECS80",
     [] { return recs80(38000, 0x3, 0x1C, 1); },
     {{"RECS80", 0x3, kNone, 0x1C, 4 * (63 - 0x1C), "T=1", ""}},
     nullptr},
    {"RECS80_At33kHz",
     [] { return recs80(33000, 0x5, 0x2E, 1); },
     {{"RECS80", 0x5, kNone, 0x2E, 4 * (63 - 0x2E), "T=1", ""}},
     nullptr},
    {"Thomson",
     [] { return thomson(0xB, 1, 0x2C); },
     {{"Thomson", 0xB, kNone, 0x2C, kNone, "T=1", ""}},
     nullptr},
    {"Bose",
     [] { return bose(0x1C, inv(0x1C)); },
     {{"Bose", kNone, kNone, 0x1C, kNone, "", ""}},
     nullptr},
    // D, the number of function bits, is reported as the device.
    {"Zenith", [] { return zenith(1, 7, 0x5A); }, {{"Zenith", 7, 1, 0x5A, kNone, "", ""}}, nullptr},
    {"Zenith_FiveBits",
     [] { return zenith(0, 5, 0x13); },
     {{"Zenith", 5, 0, 0x13, kNone, "", ""}},
     nullptr},
    {"Zenith_EightBits",
     [] { return zenith(1, 8, 0xA7); },
     {{"Zenith", 8, 1, 0xA7, kNone, "", ""}},
     nullptr},
    {"Samsung20",
     [] { return samsung20(0x2B, 0x0D, 0x1C); },
     {{"Samsung20", 0x2B, 0x0D, 0x1C, kNone, "", ""}},
     nullptr},
    {"Velleman",
     [] { return velleman(1, 0x3, 0x1C); },
     {{"Velleman", 0x3, kNone, 0x1C, kNone, "T=1", ""}},
     nullptr},
    {"Panasonic_Old",
     [] { return panasonicOld(0x0B, 0x1C); },
     {{"Panasonic_Old", 0x0B, kNone, 0x1C, kNone, "", ""}},
     nullptr},
    {"Kaseikyo",
     [] {
       const uint32_t x = makerParity(0x43, 0x53);
       return kaseikyo({{0x43, 8},
                        {0x53, 8},
                        {x, 4},
                        {0xB, 4},
                        {0x5B, 8},
                        {0x1C, 8},
                        {kaseikyoCheck(x, 0xB, 0x5B, 0x1C), 8}});
     },
     {{"Kaseikyo", 0xB, 0x5B, 0x1C, kNone, "M=0x4353", ""}},
     nullptr},
    {"Nokia32",
     [] { return nokia32(0x35, 0x5B, 1, 0x1C, 0x2C); },
     {{"Nokia32", 0x35, 0x5B, 0x2C, kNone, "T=1 X=28", ""}},
     nullptr},
    {"XMP",
     [] { return xmp(0x44, 0x35, 0x5B, 0x1C); },
     {{"XMP", 0x35, 0x5B, 0x1C, kNone, "O=68", ""}},
     nullptr},
    {"Blaupunkt",
     [] { return blaupunkt(0x5, 0x2C, true); },
     {{"Blaupunkt", 0x5, kNone, 0x2C, kNone, "", ""}},
     nullptr},
    {"Blaupunkt_CommandFramesOnly",
     [] { return blaupunkt(0x5, 0x2C, false); },
     {{"Blaupunkt", 0x5, kNone, 0x2C, kNone, "", ""}},
     nullptr},
    {"PaceMSS",
     [] { return paceMss(1, 1, 0x2C, 5); },
     {{"PaceMSS", 1, kNone, 0x2C, kNone, "T=1", ""}},
     nullptr},
    {"PaceMSS_LeadPairsStretched",
     [] { return paceMss(0, 0, 0x2C, 7); },
     {{"PaceMSS", 0, kNone, 0x2C, kNone, "T=0", ""}},
     nullptr},
    {"G_I_4DTV",
     [] { return gi4dtv(0x2, 0x2C, 0); },
     {{"G.I.4DTV", 0x2, kNone, 0x2C, kNone, "", ""}},
     nullptr},
    {"Dgtec",
     [] { return dgtec(0x35, 0x1C); },
     {{"Dgtec", 0x35, kNone, 0x1C, kNone, "", ""}},
     nullptr},
    // D=0x1A5 F=0x3C: bits 110100101 00111100, each space by the bit and the one before it
    // (2 the same again, 3 a 1 after a 0, 1 a 0 after a 1; the first as if after the other).
    {"B_O",
     [] { return bAndO({3, 2, 1, 3, 1, 2, 3, 1, 3, 1, 2, 3, 2, 2, 2, 1, 2}); },
     {{"B&O", 0x1A5, kNone, 0x3C, kNone, "", ""}},
     nullptr},
    {"Solidtek16", solidtek16, {{"Solidtek16", 0x5, kNone, 0x2C, kNone, "", ""}}, nullptr},
    // F=0x2C S=0x15 D=2, msb first: bits 101100 10101 10.
    {"Dishplayer",
     [] { return dishplayer({3, 5, 3, 3, 5, 5, 3, 5, 3, 5, 3, 3, 5}); },
     {{"Dishplayer", 0x2, 0x15, 0x2C, kNone, "", ""}},
     nullptr},
    // D=5: the nibbles 1010 and 0101 sent, lsb first: the byte 0xA5 as Dgtec reads it.
    {"Kathrein",
     [] { return kathrein(0x5, inv(0x5), 0x1C, true); },
     {{"Kathrein", 0x5, kNone, 0x1C, kNone, "", ""}},
     nullptr},
    // Without the repeat frame every Kathrein remote sends, the frame is Dgtec's.
    {"Kathrein_FirstFrameAloneIsDgtec",
     [] { return kathrein(0x5, inv(0x5), 0x1C, false); },
     {{"Dgtec", 0xA5, kNone, 0x1C, kNone, "", ""}},
     nullptr},
    {"InterVideo_RC_201",
     [] { return interVideo(0x2C); },
     {{"InterVideo RC-201", kNone, kNone, 0x2C, kNone, "", ""}},
     nullptr},
    {"Jerrold",
     [] { return jerrold(0x16); },
     {{"Jerrold", kNone, kNone, 0x16, kNone, "", ""}},
     nullptr},
    {"RECS80_0068",
     [] { return recs80_0068(1, 1, 0x5, 0x2C); },
     {{"RECS80-0068", 0x5, kNone, 0x2C, kNone, "T=1", ""}},
     nullptr},
    {"RECS80_0068_StartBit0",
     [] { return recs80_0068(0, 0, 0x3, 0x1C); },
     {{"RECS80-0068", 0x3, kNone, 0x1C, kNone, "T=0 B=0", ""}},
     nullptr},
    {"GI_RG",
     [] { return giRg(0xB5, 0x2, 0x2C); },
     {{"GI RG", 0xB5, 0x2, 0x2C, kNone, "", ""}},
     nullptr},
    {"Nokia12",
     [] {
       return nokia({{0x9, 4}, {0x2C, 8}});
     },
     {{"Nokia12", 0x9, kNone, 0x2C, kNone, "", ""}},
     nullptr},
    {"Nokia",
     [] {
       return nokia({{0x35, 8}, {0x5B, 8}, {0x1C, 8}});
     },
     {{"Nokia", 0x35, 0x5B, 0x1C, kNone, "", ""}},
     nullptr},
    {"GXB", [] { return gxb(0x9, 0x2C); }, {{"GXB", 0x9, kNone, 0x2C, kNone, "", ""}}, nullptr},
    // D=0x35 F=0x5B S=0x1C E=0: C = 5+3+11+5+12+1+0 = 37, 5 in four bits; the symbols 3 (the
    // constant), 0311 1123 0130 00 11 make the runs M3 S3 M2 S6 M1 S1 M1 S3 M1 S3 M1 S3 M1 S4 M1
    // S4 M2 S4 M1 S5 M2 S3 M1 S3 M1 S4 M1 S3 M1 and the gap.
    {"Sejin_1_38",
     [] { return sejin(38800, 0x35, 0x5B, 0x1C, 0, 5); },
     {{"Sejin-1-38", 0x35, 0x1C, 0x5B, kNone, "", ""}},
     nullptr},
    {"Sejin_1_56",
     [] { return sejin(56300, 0x35, 0x5B, 0x1C, 0, 5); },
     {{"Sejin-1-56", 0x35, 0x1C, 0x5B, kNone, "", ""}},
     nullptr},
    // One level a bit, 832 µs units: 2,-8,1, then D=0x35 and F=0x1C lsb first (10101100
    // 00111000), then 2 and the gap; equal levels merge into runs of 2,8,2,1,1,1,2,4,3,3,2 units.
    {"PCTV",
     [] {
       return Code{{1664, 6656, 1664, 832, 832, 832, 1664, 3328, 2496, 2496, 1664, 100000},
                   38400,
                   0,
                   6};
     },
     {{"PCTV", 0x35, kNone, 0x1C, kNone, "", ""}},
     nullptr},
    // D=5 S=0 F=0x2C: bits 101 0 00110100, so the marks run 3,1,3,1,1,1,3,3,1,3,1,1 units.
    {"F12", [] { return f12(0x5, 0, 0x2C); }, {{"F12", 0x5, 0, 0x2C, kNone, "", ""}}, nullptr},
    {"NRC16",
     [] { return nrc16(0x35, 0x1C); },
     {{"NRC16", 0x35, kNone, 0x1C, kNone, "", ""}},
     nullptr},
    {"RC5_7F",
     [] { return rc5_7f(0x15, 0x6C, 1); },
     {{"RC5-7F", 0x15, kNone, 0x6C, kNone, "T=1", ""}},
     nullptr},
    // T=1 F=0x5B D=0x35: bits 1 01011011 0110101, the symbols 2 2 3 1 2 3 1 1.
    {"Grundig16",
     [] { return grundig16(1, 0x5B, 0x35); },
     {{"Grundig16", 0x35, kNone, 0x5B, kNone, "T=1", ""}},
     nullptr},
    // Bits 1 0 0 101011 001101: the 2nd start bit 0, so not RC5-7F's (its D would be 53).
    {"StreamZap",
     [] { return streamZap(0x2B, 0x4D, 0); },
     {{"StreamZap", 0x2B, kNone, 0x4D, kNone, "T=0", ""}},
     nullptr},
    // Bits 1 1 1 101011 001101: the same bursts as RC5-7F's D=0x15 F=0x4D, which wins.
    {"StreamZap_StartBit1IsRc5_7f",
     [] { return streamZap(0x2B, 0x0D, 1); },
     {{"RC5-7F", 0x15, kNone, 0x4D, kNone, "T=1", ""}},
     nullptr},
    {"Replay",
     [] { return replay(1, 0x35, 0x5B, 0x1C); },
     {{"Replay", 0x35, 0x5B, 0x1C, kNone, "T=1", ""}},
     nullptr},
    {"RC6_M_28",
     [] { return rc6M28(3, 1, 0x35, 0xA5B, 0x1C); },
     {{"RC6-M-28", 0x35, 0xA5B, 0x1C, kNone, "M=3 T=1", ""}},
     nullptr},
    {"Teac_K",
     [] { return teacK(1, 0x5, 0x5B, 0x1C, 0); },
     {{"Teac-K", 0x5, 0x5B, 0x1C, kNone, "X=1", ""}},
     nullptr},
    {"SharpDVD",
     [] { return sharpDvd(0x5, 0x5B, 0x1C, 1, 0); },
     {{"SharpDVD", 0x5, 0x5B, 0x1C, kNone, "E=1", ""}},
     nullptr},
    // Without a carrier the framing alone decides, and the protocol listed first wins.
    {"NoCarrier_PioneerFramingIsNEC2",
     [] { return nec2(0, 16, 0x35, 0x5B, 0x1C, inv(0x1C)); },
     {{"NEC2", 0x35, 0x5B, 0x1C, necHex(0x1C), "", ""}},
     nullptr},
    {"NoCarrier_RcaFraming",
     [] { return rca(0, 0xB, 0x1C); },
     {{"RCA", 0xB, kNone, 0x1C, kNone, "", ""}},
     nullptr},
};

// Codes whose check is off by one bit: the fields above, one check bit flipped.
struct BrokenCheck {
  const char* name;
  Code (*build)();
  const char* protocol;  // the decode that must not come out
};

const BrokenCheck kBrokenChecks[] = {
    {"Sejin_1_38", [] { return sejin(38800, 0x35, 0x5B, 0x1C, 0, 4); }, "Sejin-1-38"},
    {"Kathrein", [] { return kathrein(0x5, 0xB, 0x1C, true); }, "Kathrein"},
    // The sixth bit's space one unit after a 0 (only a 0 after a 1 is sent so).
    {"B_O_ShortSpaceAfterA0",
     [] {
       return bAndO({3, 2, 1, 3, 1, 1, 3, 1, 3, 1, 2, 3, 2, 2, 2, 1, 2});
     },
     "B&O"},
    // A frame without its lead-in that nothing repeats has nothing but its symbols to tell it.
    {"Dishplayer_LoneFrame",
     [] {
       return dishplayer({3, 5, 3, 3, 5, 5, 3, 5, 3, 5, 3, 3, 5}, true);
     },
     "Dishplayer"},
    {"Teac_K", [] { return teacK(1, 0x5, 0x5B, 0x1C, 1); }, "Teac-K"},
    {"SharpDVD", [] { return sharpDvd(0x5, 0x5B, 0x1C, 1, 8); }, "SharpDVD"},
    {"GXB_Parity",
     [] {
       Code c = gxb(0x9, 0x2C);  // the parity bit's mark (pulse width: 3 units for 1, 1 for 0)
       c.durations[2 * 13] = c.durations[2 * 13] > 1000 ? 520 : 1560;
       c.durations[2 * 13 + 1] = c.durations[2 * 13 + 1] > 1000 ? 520 : 1560;
       return c;
     },
     "GXB"},
    {"GI_Cable", [] { return cable(0xD, 0x1C, cableCheck(0xD, 0x1C) ^ 1); }, "G.I.Cable"},
    {"DirecTV", [] { return direcTv(0xB, 0x1C, direcTvCheck(0x1C) ^ 1, false); }, "DirecTV"},
    {"Panasonic",
     [] {
       return kaseikyo(
           {{2, 8}, {32, 8}, {0x35, 8}, {0x5B, 8}, {0x1C, 8}, {0x35 ^ 0x5B ^ 0x1C ^ 1, 8}});
     },
     "Panasonic"},
    {"Panasonic2",
     [] {
       return kaseikyo({{2, 8},
                        {32, 8},
                        {0x35, 8},
                        {0x5B, 8},
                        {0x06, 8},
                        {0x1C, 8},
                        {0x35 ^ 0x5B ^ 0x06 ^ 0x1C ^ 0x80, 8}});
     },
     "Panasonic2"},
    {"JVC_48",
     [] {
       return kaseikyo(
           {{3, 8}, {1, 8}, {0x35, 8}, {0x5B, 8}, {0x1C, 8}, {0x35 ^ 0x5B ^ 0x1C ^ 1, 8}});
     },
     "JVC-48"},
    {"Denon_K",
     [] {
       return kaseikyo({{84, 8},
                        {50, 8},
                        {0, 4},
                        {0xB, 4},
                        {0x3, 4},
                        {0x1C6, 12},
                        {denonKCheck(0xB, 0x3, 0x1C6) ^ 0x10, 8}});
     },
     "Denon-K"},
    {"Bose", [] { return bose(0x1C, inv(0x1C) ^ 0x10); }, "Bose"},
    {"Zenith_FunctionBitSentAs11", [] { return zenith(1, 7, 0x5A, 3); }, "Zenith"},
    {"Kaseikyo_MakerParity",
     [] {
       const uint32_t x = makerParity(0x43, 0x53);
       return kaseikyo({{0x43, 8},
                        {0x53, 8},
                        {x ^ 1, 4},
                        {0xB, 4},
                        {0x5B, 8},
                        {0x1C, 8},
                        {kaseikyoCheck(x ^ 1, 0xB, 0x5B, 0x1C), 8}});
     },
     "Kaseikyo"},
    {"Kaseikyo_CheckByte",
     [] {
       const uint32_t x = makerParity(0x43, 0x53);
       return kaseikyo({{0x43, 8},
                        {0x53, 8},
                        {x, 4},
                        {0xB, 4},
                        {0x5B, 8},
                        {0x1C, 8},
                        {kaseikyoCheck(x, 0xB, 0x5B, 0x1C) ^ 0x20, 8}});
     },
     "Kaseikyo"},
    {"XMP_FirstHalf", [] { return xmp(0x44, 0x35, 0x5B, 0x1C, 1, 0); }, "XMP"},
    {"G_I_4DTV_C0", [] { return gi4dtv(0x2, 0x2C, 1); }, "G.I.4DTV"},
    {"G_I_4DTV_C3", [] { return gi4dtv(0x2, 0x2C, 8); }, "G.I.4DTV"},
    {"XMP_SecondHalf", [] { return xmp(0x44, 0x35, 0x5B, 0x1C, 0, 8); }, "XMP"},
};

std::string describe(const Decoded& d) {
  // Keeps the same layout as the overload for Want, so that the got and want lines of a failure
  // can be compared by eye.
  return d.protocol + " D=" + std::to_string(d.device) + " S=" + std::to_string(d.subdevice) +
         " F=" + std::to_string(d.obc) + " hex=" + std::to_string(d.hex[0]) + "," +
         std::to_string(d.hex[1]) + "," + std::to_string(d.hex[2]) + "," +
         std::to_string(d.hex[3]) + " misc='" + d.misc + "' error='" + d.error + "' at " +
         d.decodeText();
}

std::string describe(const Want& w) {
  return w.protocol + " D=" + std::to_string(w.device) + " S=" + std::to_string(w.subdevice) +
         " F=" + std::to_string(w.obc) + " hex=" + std::to_string(w.hex0) + ",-1,-1,-1 misc='" +
         w.misc + "' error='' at " + (w.decode_text.empty() ? "?" : w.decode_text);
}

bool matches(const Decoded& got, const Want& want) {
  // Every reported field counts: hex[1] to hex[3] must be -1 and the error empty, so a right
  // function with an unexpected extra still fails.
  return got.protocol == want.protocol && got.device == want.device &&
         got.subdevice == want.subdevice && got.obc == want.obc && got.hex[0] == want.hex0 &&
         got.hex[1] == kNone && got.hex[2] == kNone && got.hex[3] == kNone &&
         got.misc == want.misc && got.error.empty() &&
         (want.decode_text.empty() || got.decodeText() == want.decode_text);
}

std::string caseName(const ::testing::TestParamInfo<GoldenCase>& info) {
  return info.param.name;
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// GoldenCase. Without it a failure would print the struct's raw bytes.
void PrintTo(const GoldenCase& c, std::ostream* os) {
  *os << c.name;
}

class GoldenCode : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenCode, DecodesToTheFieldsItWasBuiltFrom) {
  const GoldenCase& c = GetParam();
  // Comes before build, so a skipped case does no work.
  if (c.skip != nullptr) GTEST_SKIP() << c.skip;
  const Code code = c.build();
  const std::vector<Decoded> got =
      decodeAll(code.durations, code.frequency_hz, code.once_pairs, code.repeat_pairs);
  // Collects all decodes and expectations first, so that any failed check below shows the whole
  // picture.
  std::string seen;
  for (const Decoded& d : got) seen += "\n  got  " + describe(d);
  for (const Want& w : c.want) seen += "\n  want " + describe(w);
  // Must end the test on a mismatch, because the loop below indexes both lists with one counter.
  ASSERT_EQ(got.size(), c.want.size()) << seen;
  for (size_t i = 0; i < got.size(); ++i) EXPECT_TRUE(matches(got[i], c.want[i])) << seen;
}

// The golden cases show the decoder's checks agree with ours only if it checks at all.
class BrokenCheckCode : public ::testing::TestWithParam<BrokenCheck> {};

// Passes when nothing is decoded or when another protocol is found; only the named protocol is
// ruled out.
TEST_P(BrokenCheckCode, DoesNotDecodeAsTheProtocol) {
  const Code code = GetParam().build();
  for (const Decoded& d :
       decodeAll(code.durations, code.frequency_hz, code.once_pairs, code.repeat_pairs)) {
    EXPECT_NE(d.protocol, GetParam().protocol) << describe(d);
  }
}

std::string brokenName(const ::testing::TestParamInfo<BrokenCheck>& info) {
  return info.param.name;
}

void PrintTo(const BrokenCheck& c, std::ostream* os) {
  *os << c.name;
}

// Without an instantiation the parameterised tests would have no cases to run. Each array entry
// becomes a separate test, named by the function given last.
INSTANTIATE_TEST_SUITE_P(CheckedProtocols, BrokenCheckCode, ::testing::ValuesIn(kBrokenChecks),
                         brokenName);

INSTANTIATE_TEST_SUITE_P(EveryProtocol, GoldenCode, ::testing::ValuesIn(kCases), caseName);

}  // namespace
}  // namespace burstlex
