// Makes learned IR codes from protocol fields, for tests and benchmarks. Each protocol is
// written out by hand from its IRP description, independently of the decoder's table.
#include "testing/signal_encoder.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "testing/seeded_random.h"

namespace signal_encoder {

namespace {

using Durations = std::vector<double>;  // signed µs: marks positive, spaces negative

using Random = SeededRandom;

// A bit coding in units: two symbols (one bit each) or four (two bits each).
struct Coding {
  // Symbols are listed by the value of their bits, the bit sent first being the highest of the
  // index. Durations inside a symbol are signed units, so the unit of the protocol scales them
  // when they are sent.
  std::vector<Durations> symbols;
  int bits_per_symbol() const {
    // Counts up to the first power of two that holds the whole list: 2 symbols give 1 bit, 4 give
    // 2, and the 16 of XMP give 4. The list's length must be a power of two, or some bit patterns
    // would index past its end.
    int bits = 0;
    while ((size_t{1} << bits) < symbols.size()) ++bits;
    return bits;
  }
};

// Builds one frame, merging adjacent durations of one level as the air does.
struct Builder {
  // Length of one unit in µs. Protocols whose codings are written in µs set it to 1, so units()
  // and emit() then mean the same.
  double unit = 1;
  bool msb = false;
  Coding coding;
  Damage damage = Damage::kNone;
  // Compared with the running counters below, which start at 0, so -1 matches nothing.
  int target = -1;  // the symbol or redundant bit the damage hits
  Durations out;
  // Sum of the lengths of all durations emitted so far, marks and spaces alike; padTo() works out
  // the lead-out from it.
  double elapsed_us = 0;
  // Counts dropped symbols too, but an extra copy is not counted. Indexes therefore mean the same
  // in a clean and in a damaged build of one frame.
  int symbols_sent = 0;
  int redundant_sent = 0;
  bool undamaged = false;  // sending a fixed frame without fields (NRC17 start and end)
};

void emit(Builder& b, double us) {
  // A zero has no level and would otherwise be stored as a space of no length. It occurs when a
  // lead-in has no space, as in sejin(), and when padTo() has nothing left to fill.
  if (us == 0) return;
  b.elapsed_us += std::fabs(us);
  // Equal signs mean equal levels, so the lengths add up. In kBiphase a 0 followed by a 1 is
  // 1,-1,-1,1 and ends up as 1,-2,1, which is why the number of durations can depend on the data.
  if (!b.out.empty() && (b.out.back() > 0) == (us > 0)) {
    b.out.back() += us;
  } else {
    b.out.push_back(us);
  }
}

void units(Builder& b, std::initializer_list<double> list) {
  for (double u : list) emit(b, u * b.unit);
}

void leadIn(Builder& b, double mark, double space) {
  // Both the mark and the space shrink, so their ratio stays the same and only the absolute
  // lengths are wrong. Only pairs sent through this function are affected; similar pairs sent with
  // units() keep their length.
  const double scale = b.damage == Damage::kWrongLeadIn ? 0.55 : 1.0;
  emit(b, mark * b.unit * scale);
  emit(b, -space * b.unit * scale);
}

// A space that pads the frame to `total_us` from its start (^T).
void padTo(Builder& b, double total_us) {
  // A frame already longer than the total gets no padding rather than a negative one. When the
  // frame ends in a space, as with Sony, the padding is merged into it.
  emit(b, -std::max(total_us - b.elapsed_us, 0.0));
}

void sendSymbol(Builder& b, const Coding& c, int symbol) {
  // Takes the coding as an argument instead of using the builder's own, because RC6 sends its
  // toggle with a different one in the middle of a frame.
  for (double u : c.symbols[static_cast<size_t>(symbol)]) emit(b, u * b.unit);
}

// Sends `width` bits of `value` with coding `c`; `redundant` marks bits that repeat or check
// other bits (complements, check fields, constants).
void sendWith(Builder& b, const Coding& c, uint32_t value, int width, bool msb, bool redundant) {
  // Returns before either counter moves, so the fixed frames offer no target and do not shift the
  // indexes of the data that follows them.
  if (b.undamaged) {  // one bit a symbol: the fixed frames of NRC17
    for (int i = 0; i < width; ++i) {
      // Picks the bits in sending order: msb first starts at bit width - 1, lsb first at bit 0.
      // Anything above the width is ignored, so callers can pass complements and sums without
      // masking them.
      sendSymbol(b, c, static_cast<int>((value >> (msb ? width - 1 - i : i)) & 1u));
    }
    return;
  }
  std::vector<int> bits;
  for (int i = 0; i < width; ++i) {
    int bit = static_cast<int>((value >> (msb ? width - 1 - i : i)) & 1u);
    // The counter must advance for each redundant bit whatever the damage is, since the clean
    // build made by pickTarget() relies on it for its count. Moving the increment behind the
    // damage test would leave that count at 0.
    if (redundant && b.redundant_sent++ == b.target && b.damage == Damage::kFlipRedundantBit) {
      bit ^= 1;
    }
    bits.push_back(bit);
  }
  const size_t per = static_cast<size_t>(c.bits_per_symbol());
  // Grouping into symbols starts afresh with each call, and bits that do not fill a last symbol
  // are not sent. With a two-bit coding, a field of odd width must therefore be packed together
  // with its neighbour before the call, as nokia32() and grundig16() do.
  for (size_t i = 0; i + per <= bits.size(); i += per) {
    int symbol = 0;
    // The first bit sent becomes the highest of the index: with two bits a symbol, 1 then 0
    // selects symbol 2.
    for (size_t k = 0; k < per; ++k) symbol = symbol * 2 + bits[i + k];
    // Taken before the drop test, so that a dropped symbol still uses up its index.
    const int index = b.symbols_sent++;
    if (b.damage == Damage::kDropBit && index == b.target) continue;
    sendSymbol(b, c, symbol);
    // The whole symbol is sent twice, so with a two-bit coding this damage adds two bits and not
    // one.
    if (b.damage == Damage::kExtraBit && index == b.target) sendSymbol(b, c, symbol);
  }
}

// For bits that carry a field freely: altering one gives another valid code, so they are not
// offered as redundant bits. Symbols sent here can still be dropped or doubled.
void send(Builder& b, uint32_t value, int width) {
  sendWith(b, b.coding, value, width, b.msb, false);
}
// Sends the same way as send(), but its bits are counted as redundant and can be flipped. Using it
// for a free field would produce "damaged" frames that are in fact valid.
void check(Builder& b, uint32_t value, int width) {
  sendWith(b, b.coding, value, width, b.msb, true);
}

using FrameFn = void (*)(Builder&, const IrFields&);

struct ProtocolCode {
  const char* name;
  double carrier_hz;
  double unit_us;
  bool msb;
  Coding coding;
  bool has_lead_in;
  bool repeat_stands_alone;  // the repeat frame alone carries every field
  FieldLimits limits;
  FrameFn first;
  FrameFn repeat;  // nullptr: the first frame again
  FrameFn final;   // sent once after release; nullptr: nothing
};

// A maximum of 0 means that the protocol lacks the field, which clears the matching has_ flag.
// Toggle and extra have no such flag here; a 0 limit just masks them to 0 later.
FieldLimits limitsOf(uint32_t d, uint32_t s, uint32_t f, uint32_t t = 0, uint32_t e = 0) {
  FieldLimits l;
  l.device = d;
  l.subdevice = s;
  l.function = f;
  l.toggle = t;
  l.extra = e;
  l.has_device = d > 0;
  l.has_subdevice = s > 0;
  l.has_function = f > 0;
  return l;
}

// Here the device is the number of function bits, 5 to 8, so it needs a lower limit as well. The
// upper limit 8 is not of the form 2^n - 1, which matters in masked().
FieldLimits zenithLimits() {
  FieldLimits l = limitsOf(8, 1, 255);
  l.device_min = 5;
  return l;
}

// --- The protocols, each as its IRP reads. ---

void necData(Builder& b, const IrFields& f, uint32_t fourth, bool fourth_checks) {
  send(b, f.device, 8);
  send(b, f.subdevice, 8);
  send(b, f.function, 8);
  // An inverted F in the fourth byte is redundant, while in the f16 variants the byte is a field
  // of its own. Only the first kind may be a target for a flipped bit.
  if (fourth_checks) {
    check(b, fourth, 8);
  } else {
    send(b, fourth, 8);
  }
  units(b, {1});
  // The total is fixed, so the gap depends on the data. With D = S = 0 the frame has 24 units of
  // lead-in, 32 for D and S, 48 for F with its complement and 1 stop mark: 105 * 564 = 59220 µs,
  // leaving a gap of 48780 µs.
  padTo(b, 108000);
}

void nec(Builder& b, const IrFields& f) {
  leadIn(b, 16, 8);
  necData(b, f, ~f.function, true);
}
void necx(Builder& b, const IrFields& f) {
  leadIn(b, 8, 8);
  necData(b, f, ~f.function, true);
}
// Carries no field, hence the unused argument, which only serves to fit FrameFn. Dgtec uses it as
// its repeat frame too, with its own unit.
void necDitto(Builder& b, const IrFields&) {
  leadIn(b, 16, 4);
  units(b, {1});
  padTo(b, 108000);
}
void necxDitto(Builder& b, const IrFields& f) {
  leadIn(b, 8, 8);
  // One bit of the device, the lowest since these rows send lsb first. That is too little to
  // recover the fields, so the NECx1 row does not let its repeat frame stand alone.
  send(b, f.device, 1);
  units(b, {1});
  padTo(b, 108000);
}
void necF16(Builder& b, const IrFields& f) {
  leadIn(b, 16, 8);
  necData(b, f, f.extra, false);
}
void necxF16(Builder& b, const IrFields& f) {
  leadIn(b, 8, 8);
  necData(b, f, f.extra, false);
}

void rc5(Builder& b, const IrFields& f) {
  // The first start bit is a 1, coded as space then mark. Its space half cannot be told from the
  // silence before the frame, so only the mark is sent.
  units(b, {1});
  // Seventh bit of F, inverted: functions 0 to 63 send a 1 here and 64 to 127 a 0. The complement
  // is taken before the shift, and the width of 1 cuts off the rest.
  send(b, ~f.function >> 6, 1);
  send(b, f.toggle, 1);
  send(b, f.device, 5);
  send(b, f.function, 6);
  padTo(b, 114000);
}
void rc5x(Builder& b, const IrFields& f) {
  units(b, {1});
  send(b, ~f.subdevice >> 6, 1);
  send(b, f.toggle, 1);
  send(b, f.device, 5);
  // A pause between the device and the remaining fields. It merges with a space half on either
  // side, so its measured length depends on the neighbouring bits.
  units(b, {-4});
  send(b, f.subdevice, 6);
  send(b, f.function, 6);
  padTo(b, 114000);
}

// Each half lasts twice as long as in kRc6Coding, with the same polarity: space first for a 0,
// mark first for a 1.
const Coding kRc6Toggle{{{-2, 2}, {2, -2}}};

void rc6Header(Builder& b, uint32_t mode) {
  leadIn(b, 6, 2);
  // The start bit and the mode are constants of the protocol, sent as checks so that a flipped bit
  // can hit them. rc6M28() cannot use this header because its mode is a field.
  check(b, 1, 1);
  check(b, mode, 3);
}
void rc6(Builder& b, const IrFields& f) {
  rc6Header(b, 0);
  sendWith(b, kRc6Toggle, f.toggle, 1, true, false);
  send(b, f.device, 8);
  send(b, f.function, 8);
  padTo(b, 107000);
}
void rc6620(Builder& b, const IrFields& f) {
  rc6Header(b, 6);
  sendWith(b, kRc6Toggle, f.toggle, 1, true, false);
  send(b, f.device, 8);
  send(b, f.subdevice, 4);
  send(b, f.function, 8);
  padTo(b, 107000);
}
void mce(Builder& b, const IrFields& f) {
  rc6Header(b, 6);
  // The double-length toggle position is fixed at 0 here; the toggle that changes is the single
  // bit before D. Sent as plain units, this bit is neither counted nor damaged.
  units(b, {-2, 2});
  check(b, 128, 8);
  send(b, 15, 8);  // the second OEM byte: 15 in nearly all codes, any in some, so no check
  send(b, f.toggle, 1);
  send(b, f.device, 7);
  send(b, f.function, 8);
  padTo(b, 107000);
}

void sony(Builder& b, const IrFields& f, int device_bits, bool subdevice) {
  leadIn(b, 4, 1);
  send(b, f.function, 7);
  send(b, f.device, device_bits);
  if (subdevice) send(b, f.subdevice, 8);
  // Bits end in a space, so the padding extends the last one. For Sony12 with D = F = 0 the frame
  // takes 5 + 24 units, 17400 µs; the 27600 µs of padding joins the last 600 µs to make 28200 µs.
  padTo(b, 45000);
}
void sony12(Builder& b, const IrFields& f) {
  sony(b, f, 5, false);
}
void sony15(Builder& b, const IrFields& f) {
  sony(b, f, 8, false);
}
void sony20(Builder& b, const IrFields& f) {
  sony(b, f, 5, true);
}

// Also the whole repeat frame of JVC, which leaves out the lead-in. Because the gap is a fixed
// length and not padded to a total, the first frame is exactly a lead-in plus this, as
// isLeadInBefore() requires.
void jvcData(Builder& b, const IrFields& f) {
  send(b, f.device, 8);
  send(b, f.function, 8);
  units(b, {1, -45});
}
void jvc(Builder& b, const IrFields& f) {
  leadIn(b, 16, 8);
  jvcData(b, f);
}

// Common start of the 48-bit frames. The two maker bytes go out as checks, so damage may land in
// them as well as in the check byte at the end.
void kaseikyo(Builder& b, uint32_t first, uint32_t second) {
  leadIn(b, 8, 4);
  check(b, first, 8);
  check(b, second, 8);
}
void kaseikyoEnd(Builder& b) {
  units(b, {1, -173});
}
void panasonic(Builder& b, const IrFields& f) {
  kaseikyo(b, 2, 32);
  send(b, f.device, 8);
  send(b, f.subdevice, 8);
  send(b, f.function, 8);
  // Covers the bytes after the maker bytes: flipping any one bit of D, S, F or of this byte breaks
  // the equality.
  check(b, f.device ^ f.subdevice ^ f.function, 8);
  kaseikyoEnd(b);
}
void panasonic2(Builder& b, const IrFields& f) {
  kaseikyo(b, 2, 32);
  send(b, f.device, 8);
  send(b, f.subdevice, 8);
  send(b, f.extra, 8);
  send(b, f.function, 8);
  check(b, f.device ^ f.subdevice ^ f.extra ^ f.function, 8);
  kaseikyoEnd(b);
}
void jvc48(Builder& b, const IrFields& f) {
  kaseikyo(b, 3, 1);
  send(b, f.device, 8);
  send(b, f.subdevice, 8);
  send(b, f.function, 8);
  check(b, f.device ^ f.subdevice ^ f.function, 8);
  kaseikyoEnd(b);
}
void denonK(Builder& b, const IrFields& f) {
  kaseikyo(b, 84, 50);
  check(b, 0, 4);
  send(b, f.device, 4);
  send(b, f.subdevice, 4);
  send(b, f.function, 12);
  const uint32_t d = f.device & 15u, s = f.subdevice & 15u, fn = f.function & 0xFFFu;
  // Exclusive or of the three bytes just sent, lsb first: 0 with D, S with F's low nibble, and F's
  // upper eight bits. For D = 1, S = 2, F = 0x123 they are 0x10, 0x32 and 0x12, giving 0x30; bits
  // that fn * 16 has above the byte are cut off by the width.
  check(b, (d * 16) ^ s ^ (fn * 16) ^ ((fn >> 4) & 0xFFu), 8);
  kaseikyoEnd(b);
}

// One frame holds two halves of 15 bits. The second repeats D and inverts F and the two end bits,
// so all of it is redundant. Both halves end in the same gap and have equally many durations,
// which lets splitHalves() separate them.
void denonLike(Builder& b, const IrFields& f, uint32_t first_end, uint32_t second_end) {
  send(b, f.device, 5);
  send(b, f.function, 8);
  check(b, first_end, 2);
  units(b, {1, -165});
  check(b, f.device, 5);
  check(b, ~f.function, 8);
  check(b, second_end, 2);
  units(b, {1, -165});
}
void denon(Builder& b, const IrFields& f) {
  denonLike(b, f, 0, 3);
}
void sharp(Builder& b, const IrFields& f) {
  denonLike(b, f, 1, 2);
}

void samsung36(Builder& b, const IrFields& f) {
  leadIn(b, 9, 9);
  send(b, f.device, 8);
  send(b, f.subdevice, 8);
  units(b, {1, -9});
  send(b, f.extra, 4);
  send(b, f.function, 8);
  // 68 µs, not units, and no mark comes between, so it lengthens the space of F's last bit.
  emit(b, -68);
  check(b, ~f.function, 8);
  units(b, {1, -118});
}

void rca(Builder& b, const IrFields& f) {
  leadIn(b, 8, 8);
  send(b, f.device, 4);
  send(b, f.function, 8);
  check(b, ~f.device, 4);
  check(b, ~f.function, 8);
  units(b, {1, -16});
}

void mitsubishi(Builder& b, const IrFields& f) {
  send(b, f.device, 8);
  send(b, f.function, 8);
  units(b, {1, -80});
}

void aiwa(Builder& b, const IrFields& f) {
  leadIn(b, 16, 8);
  send(b, f.device, 8);
  send(b, f.subdevice, 5);
  check(b, ~f.device, 8);
  check(b, ~f.subdevice, 5);
  send(b, f.function, 8);
  check(b, ~f.function, 8);
  units(b, {1, -42});
}
// Signals only that the key is held. Its gap is a fixed number of units, unlike the padded ditto
// of NEC.
void aiwaDitto(Builder& b, const IrFields&) {
  leadIn(b, 16, 8);
  units(b, {1, -165});
}

void dishData(Builder& b, const IrFields& f) {
  // F goes msb first although the row says lsb first, so the order is passed explicitly; S and D
  // follow the row.
  sendWith(b, b.coding, f.function, 6, true, false);
  send(b, f.subdevice, 5);
  send(b, f.device, 5);
  units(b, {1, -15});
}
void dish(Builder& b, const IrFields& f) {
  // Same shape as the pair that ends the data, so a row of frames looks like data separated by
  // 1,-15 pairs.
  leadIn(b, 1, 15);
  dishData(b, f);
}

void giCable(Builder& b, const IrFields& f) {
  leadIn(b, 18, 9);
  send(b, f.function, 8);
  send(b, f.device, 4);
  const uint32_t sum = (f.device & 15u) + (f.function & 15u) + ((f.function >> 4) & 15u);
  // Makes the sum of the four nibbles 0 modulo 16. For D = 3 and F = 0x25 the sum is 3 + 5 + 2 =
  // 10, and the low four bits of -10 are 6.
  check(b, 0u - sum, 4);
  units(b, {1, -84});
}
void giCableDitto(Builder& b, const IrFields&) {
  leadIn(b, 18, 4.5);
  units(b, {1, -178});
}

void proton(Builder& b, const IrFields& f) {
  leadIn(b, 16, 8);
  send(b, f.device, 8);
  // Separates D from F inside the frame. It passes through units(), so it counts as no symbol and
  // cannot be dropped.
  units(b, {1, -8});
  send(b, f.function, 8);
  units(b, {1});
  padTo(b, 63000);
}

void directvData(Builder& b, const IrFields& f) {
  const uint32_t fn = f.function & 0xFFu;
  send(b, f.device, 4);
  send(b, fn, 8);
  // Weights 7, 5, 3 and 1 on the bit pairs of F from the top, modulo 16. F = 0x1B has the pairs 0,
  // 1, 2, 3 and gives 0 + 5 + 6 + 3 = 14.
  check(b, 7 * ((fn >> 6) & 3u) + 5 * ((fn >> 4) & 3u) + 3 * ((fn >> 2) & 3u) + (fn & 3u), 4);
  units(b, {1, -50});
}
void directv(Builder& b, const IrFields& f) {
  leadIn(b, 10, 2);  // IRP 5,(5,-2,...): the first two marks merge
  directvData(b, f);
}
void directvRepeat(Builder& b, const IrFields& f) {
  leadIn(b, 5, 2);
  directvData(b, f);
}

void emerson(Builder& b, const IrFields& f) {
  leadIn(b, 4, 4);
  send(b, f.device, 6);
  send(b, f.function, 6);
  check(b, ~f.device, 6);
  check(b, ~f.function, 6);
  units(b, {1, -39});
}

void nrc17Fixed(Builder& b, double gap_units) {
  // Must be cleared again before returning: nrc17() sends its data frame with the same builder,
  // and a flag left set would exempt that from damage.
  b.undamaged = true;
  units(b, {1, -5});
  check(b, 1, 1);
  check(b, 254, 8);
  check(b, 255, 8);
  // The last 1 bit ends in a space half, so the stored gap is one unit longer than the argument.
  units(b, {-gap_units});
  b.undamaged = false;
}
void nrc17Data(Builder& b, const IrFields& f) {
  // Uses leadIn() where the fixed frame uses units(), so a wrong lead-in shows in the data frame
  // only.
  leadIn(b, 1, 5);
  check(b, 1, 1);
  send(b, f.function, 8);
  send(b, f.device, 4);
  send(b, f.subdevice, 4);
  units(b, {-220});
}
void nrc17(Builder& b, const IrFields& f) {
  // Start frame and data frame form one first frame. The repeat frame is the data alone, which is
  // why it can stand alone, and the end frame is sent separately through `final`.
  nrc17Fixed(b, 28);
  nrc17Data(b, f);
}
void nrc17End(Builder& b, const IrFields&) {
  nrc17Fixed(b, 200);
}

// Blaupunkt: NRC17's scheme with ten 1 bits in the start and end frames.
void blaupunktFixed(Builder& b) {
  b.undamaged = true;
  units(b, {1, -5});
  // All ten bits are 1, so in this bi-phase coding the frame is an even run of one-unit marks and
  // spaces.
  check(b, 1023, 10);
  units(b, {-44});
  b.undamaged = false;
}
void blaupunktData(Builder& b, const IrFields& f) {
  leadIn(b, 1, 5);
  check(b, 1, 1);
  send(b, f.function, 6);
  send(b, f.device, 3);
  units(b, {-236});
}
void blaupunkt(Builder& b, const IrFields& f) {
  blaupunktFixed(b);
  blaupunktData(b, f);
}
void blaupunktEnd(Builder& b, const IrFields&) {
  blaupunktFixed(b);
}

void recs80(Builder& b, const IrFields& f) {
  check(b, 1, 1);
  send(b, f.toggle, 1);
  send(b, f.device, 3);
  send(b, f.function, 6);
  units(b, {1});
  // Given in µs, so the gap does not change with the unit of the row.
  emit(b, -45000);
}

// --- Protocols found in real remotes' codes. ---

void thomson(Builder& b, const IrFields& f) {
  send(b, f.device, 4);
  send(b, f.toggle, 1);
  send(b, f.function, 7);
  units(b, {1, -80});
}

void bose(Builder& b, const IrFields& f) {
  leadIn(b, 2, 3);
  send(b, f.function, 8);
  check(b, ~f.function, 8);
  units(b, {1});
  emit(b, -50000);
}

// D function bits, msb first, each sent as two bits: 0 as 01, 1 as 10.
void zenith(Builder& b, const IrFields& f) {
  send(b, f.subdevice, 1);
  // The device sets how many bits go out, so function bits above that are silently left out. With
  // D = 5 the frame has the S bit and five pairs, 11 symbols in all.
  for (int i = static_cast<int>(f.device) - 1; i >= 0; --i) {
    const uint32_t bit = (f.function >> i) & 1u;
    send(b, bit, 1);
    check(b, bit ^ 1u, 1);
  }
  // Both Zenith symbols end in a space and there is no stop mark, so this gap extends the space of
  // the last bit.
  emit(b, -90000);
}

void samsung20(Builder& b, const IrFields& f) {
  leadIn(b, 8, 8);
  send(b, f.device, 6);
  send(b, f.subdevice, 6);
  send(b, f.function, 8);
  units(b, {1});
  padTo(b, 108000);
}

void velleman(Builder& b, const IrFields& f) {
  check(b, 1, 1);
  send(b, f.toggle, 1);
  send(b, f.device, 3);
  send(b, f.function, 6);
  // Same length as the mark in kVelleman: the last bit's space needs a closing mark to be
  // measurable.
  emit(b, 700);
  emit(b, -55000);
}

void panasonicOld(Builder& b, const IrFields& f) {
  leadIn(b, 4, 4);
  send(b, f.device, 5);
  send(b, f.function, 6);
  check(b, ~f.device, 5);
  check(b, ~f.function, 6);
  units(b, {1});
  emit(b, -44000);
}

// The 48-bit family with any maker code M, N (extra = M * 256 + N).
void kaseikyoAny(Builder& b, const IrFields& f) {
  const uint32_t m = (f.extra >> 8) & 0xFFu, n = f.extra & 0xFFu;
  kaseikyo(b, m, n);
  // Folds the four nibbles of the maker code into one by exclusive or. For M = 3, N = 1 it is 3 ^
  // 0 ^ 1 ^ 0 = 2; for 84 and 50 it is 4 ^ 5 ^ 2 ^ 3 = 0, the constant nibble that denonK() sends.
  const uint32_t x = (m ^ (m >> 4) ^ n ^ (n >> 4)) & 0xFu;
  check(b, x, 4);
  send(b, f.device, 4);
  send(b, f.subdevice, 8);
  send(b, f.function, 8);
  // X is the low and D the high nibble of the third byte, as sent above, so this is the exclusive
  // or of the third, fourth and fifth bytes.
  check(b, (x + 16 * (f.device & 0xFu)) ^ f.subdevice ^ f.function, 8);
  kaseikyoEnd(b);
}

// T and the seven bits of X (extra) share the third byte.
void nokia32(Builder& b, const IrFields& f) {
  leadIn(b, 412, 276);
  send(b, f.device, 8);
  send(b, f.subdevice, 8);
  // The toggle must be packed with X: sent alone, its single bit would not fill a two-bit symbol
  // and sendWith() would leave it out.
  send(b, ((f.toggle & 1u) << 7) | (f.extra & 0x7Fu), 8);
  send(b, f.function, 8);
  emit(b, 164);
  padTo(b, 100000);
}

uint32_t nibbles(uint32_t byte) {
  return (byte & 0xFu) + ((byte >> 4) & 0xFu);
}

// Two halves of eight nibbles, each with a check nibble that makes its sum 0 modulo 16; the
// maker O (extra) in the first half, T (0 first, 8 in repeats) in the second.
void xmp(Builder& b, const IrFields& f, uint32_t t) {
  const uint32_t s = f.subdevice & 0xFFu;
  // The terms are the other nibbles of the first half, with the constant 15 among them. For S =
  // 0x12, O = 0x44, D = 0x30 they add up to 3 + 15 + 8 + 3 = 29, so the check is 3 and the total
  // 32.
  const uint32_t c1 = (0u - (nibbles(s) + 15 + nibbles(f.extra) + nibbles(f.device))) & 0xFu;
  send(b, s >> 4, 4);
  check(b, c1, 4);
  send(b, s & 0xFu, 4);
  check(b, 15, 4);
  send(b, f.extra, 8);
  send(b, f.device, 8);
  emit(b, 210);
  // Far longer than the longest data space of 2800 µs, so it clearly ends the first half. It is
  // shorter than half of the closing 80400 µs, so splitHalves() does not take XMP for a frame of
  // two halves.
  emit(b, -13800);
  // S is sent in both halves and enters both sums. The final zero byte adds nothing and so does
  // not appear here.
  const uint32_t c2 = (0u - (nibbles(s) + t + nibbles(f.function))) & 0xFu;
  send(b, s >> 4, 4);
  check(b, c2, 4);
  check(b, t, 4);
  send(b, s & 0xFu, 4);
  send(b, f.function, 8);
  check(b, 0, 8);
  emit(b, 210);
  emit(b, -80400);
}
void xmpFirst(Builder& b, const IrFields& f) {
  xmp(b, f, 0);
}
void xmpRepeat(Builder& b, const IrFields& f) {
  xmp(b, f, 8);
}

// --- Protocols of a collection of real remote definitions. ---

uint32_t onesIn(uint32_t v) {
  uint32_t n = 0;
  // Clears the lowest set bit on each round, so the loop runs once per 1 bit and not at all for 0.
  for (; v != 0; v &= v - 1) ++n;
  return n;
}

void paceMss(Builder& b, const IrFields& f) {
  leadIn(b, 1, 5);
  // A second pair like the lead-in, kept out of leadIn() so that a wrong lead-in distorts the
  // first pair only.
  units(b, {1, -5});
  send(b, f.toggle, 1);
  send(b, f.device, 1);
  send(b, f.function, 8);
  units(b, {1});
  padTo(b, 120000);
}

void interVideo(Builder& b, const IrFields& f) {
  leadIn(b, 10, 5);
  check(b, 0, 1);
  send(b, f.function, 6);
  // Sent lsb first, this constant is eight 0 bits followed by two 1 bits.
  check(b, 768, 10);
  units(b, {1});
  emit(b, -10000);
}

void jerrold(Builder& b, const IrFields& f) {
  send(b, f.function, 5);
  emit(b, 44);
  emit(b, -23500);
}

void recs80_0068(Builder& b, const IrFields& f) {
  send(b, 1, 1);  // the start bit: some remotes send it as 0, so it is no check
  send(b, f.toggle, 1);
  send(b, f.device, 3);
  send(b, f.function, 6);
  units(b, {1});
  padTo(b, 138000);
}

void giRg(Builder& b, const IrFields& f) {
  leadIn(b, 5, 3);
  send(b, f.function, 6);
  send(b, f.subdevice, 2);
  send(b, f.device, 8);
  units(b, {1, -60});
}

// Four parity bits, each D:1:2 + #(F & mask) + #(D & mask) modulo 2.
void gi4dtv(Builder& b, const IrFields& f) {
  const uint32_t d = f.device & 3u, fn = f.function & 63u;
  leadIn(b, 5, 2);
  send(b, fn, 6);
  send(b, d, 2);
  // Only the lowest bit of each sum is sent, which is the parity. For F = 5, D = 1 the four sums
  // are 2, 2, 2 and 1, so the bits are 0, 0, 0, 1.
  check(b, onesIn(fn & 25u) + onesIn(d & 1u), 1);
  check(b, onesIn(fn & 43u) + onesIn(d & 3u), 1);
  check(b, onesIn(fn & 22u) + onesIn(d & 3u), 1);
  check(b, onesIn(fn & 44u) + onesIn(d & 2u), 1);
  units(b, {1, -60});
}

void nokia12(Builder& b, const IrFields& f) {
  leadIn(b, 15, 10);
  send(b, f.device, 4);
  send(b, f.function, 8);
  // The closing mark has the length of the mark in kNokia: six units of one carrier period each.
  units(b, {6});
  padTo(b, 100000);
}
void nokia24(Builder& b, const IrFields& f) {
  leadIn(b, 15, 10);
  send(b, f.device, 8);
  send(b, f.subdevice, 8);
  send(b, f.function, 8);
  units(b, {6});
  padTo(b, 100000);
}

void gxb(Builder& b, const IrFields& f) {
  leadIn(b, 1, 1);
  send(b, f.device, 4);
  send(b, f.function, 8);
  // Odd parity over F alone: F = 3 has two 1 bits, the sum is 3 and a 1 is sent, which makes
  // three. D is not covered.
  check(b, 1u + onesIn(f.function & 0xFFu), 1);
  units(b, {1});
  padTo(b, 100000);
}

// Twelve bits without lead-in or stop mark; a remote sends the frame twice and again while held.
void f12(Builder& b, const IrFields& f) {
  send(b, f.device, 3);
  send(b, f.subdevice, 1);
  send(b, f.function, 8);
  units(b, {-80});
}

// One level a bit: a 0 a space of one unit, a 1 a mark; adjacent levels merge.
void pctv(Builder& b, const IrFields& f) {
  leadIn(b, 2, 8);
  units(b, {1});
  send(b, f.device, 8);
  send(b, f.function, 8);
  // Merges with the last bit of F when that is a 1, giving a mark of three units or more instead
  // of two.
  units(b, {2});
  emit(b, -100000);
}

// Two bits a symbol, one mark in one of four slots (1000, 0100, 0010, 0001); C adds up the
// nibbles of D, F and S and E.
void sejin(Builder& b, const IrFields& f) {
  const uint32_t d = f.device & 0xFFu, s = f.subdevice & 0xFFu, fn = f.function & 0xFFu;
  const uint32_t e = f.extra & 15u;
  // No space follows the mark here; it comes from the next symbol, whose value 3 starts with three
  // units of space.
  leadIn(b, 3, 0);
  check(b, 3, 2);
  send(b, d, 8);
  send(b, fn, 8);
  send(b, s, 8);
  send(b, e, 4);
  // Modulo 16 through the width of 4. The constant 3 at the start is left out of the sum.
  check(b, (d & 15u) + (d >> 4) + (fn & 15u) + (fn >> 4) + (s & 15u) + (s >> 4) + e, 4);
  units(b, {-77});
}

// Two bits a symbol, each six units with one or two marks; T:1,F:8,D:7 sent as one run of
// symbols (T shares the first with F's top bit).
void grundig16(Builder& b, const IrFields& f) {
  // leadIn() takes units, so the µs values are divided by the unit of 578 µs and come out as 806
  // and 2960 µs.
  leadIn(b, 806.0 / 578, 2960.0 / 578);
  emit(b, 1346);
  // For T = 1, F = 0x80, D = 1 the word is 0x8000 + 0x4000 + 1 = 0xC001, and its first symbol is
  // 3. Separate calls would split T and F into incomplete symbols.
  send(b, ((f.toggle & 1u) << 15) | ((f.function & 0xFFu) << 7) | (f.device & 0x7Fu), 16);
  units(b, {-100});
}

void nrc16Fixed(Builder& b) {
  b.undamaged = true;
  units(b, {1, -5});
  check(b, 1, 1);
  check(b, 254, 8);
  check(b, 127, 7);
  // Joins the space half of the last 1 bit. In nrc16() it is the pause before the data frame, in
  // nrc16End() the lead-out.
  emit(b, -15000);
  b.undamaged = false;
}
void nrc16Data(Builder& b, const IrFields& f) {
  leadIn(b, 1, 5);
  check(b, 1, 1);
  send(b, f.function, 8);
  send(b, f.device, 7);
  emit(b, -110000);
}
void nrc16(Builder& b, const IrFields& f) {
  nrc16Fixed(b);
  nrc16Data(b, f);
}
void nrc16End(Builder& b, const IrFields&) {
  nrc16Fixed(b);
}

void dgtec(Builder& b, const IrFields& f) {
  leadIn(b, 16, 8);
  send(b, f.device, 8);
  send(b, f.function, 8);
  // The complement protects F only; a wrong bit in D goes unnoticed.
  check(b, ~f.function, 8);
  units(b, {1});
  padTo(b, 108000);
}

// RC5's coding with a 6-bit D: the 2nd start bit is F's seventh bit inverted.
void streamZap(Builder& b, const IrFields& f) {
  units(b, {1});
  send(b, ~f.function >> 6, 1);
  send(b, f.toggle, 1);
  send(b, f.device, 6);
  send(b, f.function, 6);
  padTo(b, 114000);
}

// RC5 with 15 bits: the 2nd start bit is D's sixth bit inverted.
void rc5_7f(Builder& b, const IrFields& f) {
  units(b, {1});
  send(b, ~f.device >> 5, 1);
  send(b, f.toggle, 1);
  send(b, f.device, 5);
  send(b, f.function, 7);
  padTo(b, 114000);
}
// Any mode M (the extra field), 28 data bits.
void rc6M28(Builder& b, const IrFields& f) {
  leadIn(b, 6, 2);
  check(b, 1, 1);
  // A changed mode bit gives another valid mode, so it must not be counted as redundant.
  send(b, f.extra & 7u, 3);  // a field here, not a constant
  sendWith(b, kRc6Toggle, f.toggle, 1, true, false);
  send(b, f.device, 8);
  send(b, f.subdevice, 12);
  send(b, f.function, 8);
  emit(b, -100000);
}

void replay(Builder& b, const IrFields& f) {
  rc6Header(b, 6);
  sendWith(b, kRc6Toggle, f.toggle, 1, true, false);
  send(b, f.device, 8);
  send(b, f.subdevice, 8);
  send(b, f.function, 8);
  emit(b, -100000);
}
// Kaseikyo's frame with the maker bytes 67, 83; X (extra) and a sum of nibbles C.
void teacK(Builder& b, const IrFields& f) {
  const uint32_t d = f.device & 15u, s = f.subdevice & 0xFFu, fn = f.function & 0xFFu;
  kaseikyo(b, 67, 83);
  send(b, f.extra, 4);
  send(b, d, 4);
  send(b, s, 8);
  send(b, fn, 8);
  // A plain sum of five nibbles, at most 75, so it fits the byte without wrapping.
  check(b, d + (s & 15u) + (s >> 4) + (fn & 15u) + (fn >> 4), 8);
  units(b, {1, -100});
}
void teacKRepeat(Builder& b, const IrFields&) {
  // Space of 8 units where the data frame has 4; this tells the two frames apart, as no field
  // follows.
  leadIn(b, 8, 8);
  units(b, {1, -100});
}

// The maker bytes 170, 90; E (extra) and a check nibble C.
void sharpDvd(Builder& b, const IrFields& f) {
  const uint32_t d = f.device & 15u, s = f.subdevice & 0xFFu, fn = f.function & 0xFFu;
  const uint32_t e = f.extra & 15u;
  kaseikyo(b, 170, 90);
  check(b, 15, 4);
  send(b, d, 4);
  send(b, s, 8);
  send(b, fn, 8);
  send(b, e, 4);
  // Exclusive or of the nibbles from D to E. The constant 15 sent before D is not part of it.
  check(b, d ^ (s & 15u) ^ (s >> 4) ^ (fn & 15u) ^ (fn >> 4) ^ e, 4);
  units(b, {1, -48});
}

const Coding kPulseDistance{{{1, -1}, {1, -3}}};
const Coding kBiphase{{{1, -1}, {-1, 1}}};
// The mirror image of kBiphase: here a 1 starts with the mark, there with the space.
const Coding kRc6Coding{{{-1, 1}, {1, -1}}};

const Coding kSony{{{1, -1}, {2, -1}}};
const Coding kDenon{{{1, -3}, {1, -7}}};
const Coding kRca{{{1, -2}, {1, -4}}};
const Coding kDish{{{1, -7}, {1, -4}}};
const Coding kGiCable{{{1, -4.5}, {1, -9}}};
// Dgtec's frame with D's nibble and its complement; the repeat frames carry F alone.
void kathrein(Builder& b, const IrFields& f) {
  leadIn(b, 16, 8);
  send(b, f.device, 4);
  check(b, ~f.device, 4);
  send(b, f.function, 8);
  check(b, ~f.function, 8);
  units(b, {1});
  padTo(b, 105000);
}
// Without D this frame cannot identify the key's code, so the row marks it as not standing alone.
void kathreinRepeat(Builder& b, const IrFields& f) {
  leadIn(b, 16, 8);
  send(b, f.function, 8);
  units(b, {1});
  padTo(b, 105000);
}
// The data frames follow a 1,-11 lead-in and end in the same pair.
void dishplayerData(Builder& b, const IrFields& f) {
  send(b, f.function, 6);
  send(b, f.subdevice, 5);
  send(b, f.device, 2);
  units(b, {1, -11});
}
void dishplayer(Builder& b, const IrFields& f) {
  leadIn(b, 1, 11);
  dishplayerData(b, f);
}
// B&O's bits, msb first: a 200 µs mark and a space told by the bit and the one before it, 2
// units for the same bit again, 3 for a 1 after a 0, 1 for a 0 after a 1 (the first bit as if
// after the other one). `last`: the bit sent before, -1 for none; a dropped bit's bursts are
// lost, but the remote sent it.
void sendByLastBit(Builder& b, uint32_t value, int width, int* last) {
  for (int i = width - 1; i >= 0; --i) {
    const int bit = static_cast<int>((value >> i) & 1u);
    const int index = b.symbols_sent++;
    // For the first bit the predecessor is taken to be its opposite, so a 1 gets 3 units and a 0
    // gets 1. The bits 1, 1, 0 are sent with spaces of 3, 2 and 1.
    const int before = *last < 0 ? 1 - bit : *last;
    *last = bit;
    if (b.damage == Damage::kDropBit && index == b.target) continue;
    const bool twice = b.damage == Damage::kExtraBit && index == b.target;
    emit(b, 200);
    // Exactly one of three lengths; a receiver can only decode it by keeping the bit before, so
    // one lost burst affects how the rest is read.
    units(b, {bit == before ? -2.0 : bit == 1 ? -3.0 : -1.0});
    // The copy repeats the same bit, so by the rule above its space is 2 units whatever the first
    // one was.
    if (twice) {
      emit(b, 200);
      units(b, {-2});
    }
  }
}

void bAndO(Builder& b, const IrFields& f) {
  // Marks last 200 µs whatever the unit, while leadIn() multiplies by it; dividing first cancels
  // that out.
  leadIn(b, 200 / b.unit, 1);
  emit(b, 200);
  units(b, {-1});
  emit(b, 200);
  units(b, {-5});
  // Shared by both calls, since the space of F's first bit depends on the last bit of D. Resetting
  // it between them would change the frame.
  int last = -1;
  sendByLastBit(b, f.device, 9, &last);
  sendByLastBit(b, f.function, 8, &last);
  emit(b, 200);
  // One unit longer than the longest data space, which marks the end of the bits.
  units(b, {-4});
  emit(b, 200);
  emit(b, -100000);
}

// Bi-phase of unequal halves; R is 0 in the first of three copies and 1 in the others, and
// C adds up F's two parts and 8 R.
void solidtek16(Builder& b, const IrFields& f, uint32_t r) {
  const uint32_t fn = f.function & 127u;
  leadIn(b, 1820, 590);
  check(b, 0, 1);
  send(b, f.device, 4);
  send(b, fn, 7);
  check(b, r, 1);
  // Modulo 16 through the width. F = 0x25 with R = 1 gives 5 + 2 + 8 = 15.
  check(b, (fn & 15u) + (fn >> 4) + 8 * r, 4);
  check(b, 1, 1);
  emit(b, -143000);
}
void solidtek16First(Builder& b, const IrFields& f) {
  solidtek16(b, f, 0);
}
void solidtek16Again(Builder& b, const IrFields& f) {
  solidtek16(b, f, 1);
}
const Coding kSolidtek16{{{-624, 468}, {468, -624}}};  // in µs
const Coding kDishplayer{{{1, -5}, {1, -3}}};
const Coding kDirectv{{{1, -1}, {1, -2}, {2, -1}, {2, -2}}};
const Coding kRecs80{{{1, -31}, {1, -47}}};
const Coding kThomson{{{1, -4}, {1, -9}}};
const Coding kZenith{{{1, -10}, {1, -1, 1, -8}}};
const Coding kVelleman{{{700, -5060}, {700, -7590}}};  // in µs
const Coding kNokia32{{{164, -276}, {164, -445}, {164, -614}, {164, -783}}};
const Coding kPaceMss{{{1, -7}, {1, -11}}};
const Coding kJerrold{{{44, -7500}, {44, -11500}}};  // in µs
const Coding kNokia{{{6, -10}, {6, -16}, {6, -22}, {6, -28}}};
const Coding kPulseWidthThree{{{1, -3}, {3, -1}}};
const Coding kLevels{{{-1}, {1}}};
const Coding kGrundig16{{{-4, 2}, {-3, 1, -1, 1}, {-2, 1, -2, 1}, {-1, 1, -3, 1}}};
const Coding kSejin{{{1, -3}, {-1, 1, -2}, {-2, 1, -1}, {-3, 1}}};
constexpr double kCarrierPeriod36k = 1e6 / 36000;

// XMP's 16 symbols in µs: a 210 µs mark and a space of 760 + 136·n µs for the nibble n.
Coding xmpCoding() {
  Coding c;
  // Gives spaces from 760 to 2800 µs. All 16 entries are needed for bits_per_symbol() to return 4,
  // and the fields of xmp() are 4 or 8 bits wide to match.
  for (int n = 0; n < 16; ++n) c.symbols.push_back({210, -(760.0 + 136.0 * n)});
  return c;
}

// Built on the first call and constant after that, so pointers to its rows, as find() returns
// them, stay valid to the end of the program.
const std::vector<ProtocolCode>& table() {
  // clang-format off
  static const std::vector<ProtocolCode> rows = {
    // name, carrier Hz, unit µs, msb, coding, lead-in, repeat stands alone, limits (D, S, F,
    // T, E/X), first frame, repeat frame (nullptr: the first again), end frame
    {"NEC1", 38400, 564, false, kPulseDistance, true, false, limitsOf(255, 255, 255), nec, necDitto, nullptr},
    {"NEC2", 38400, 564, false, kPulseDistance, true, true, limitsOf(255, 255, 255), nec, nullptr, nullptr},
    {"NECx1", 38400, 564, false, kPulseDistance, true, false, limitsOf(255, 255, 255), necx, necxDitto, nullptr},
    {"NECx2", 38400, 564, false, kPulseDistance, true, true, limitsOf(255, 255, 255), necx, nullptr, nullptr},
    {"NEC1-f16", 38400, 564, false, kPulseDistance, true, false, limitsOf(255, 255, 255, 0, 255), necF16, necDitto, nullptr},
    {"NECx-f16", 38400, 564, false, kPulseDistance, true, true, limitsOf(255, 255, 255, 0, 255), necxF16, nullptr, nullptr},
    {"Pioneer", 40000, 564, false, kPulseDistance, true, true, limitsOf(255, 255, 255), nec, nullptr, nullptr},
    {"RC5", 36000, 889, true, kBiphase, false, true, limitsOf(31, 0, 127, 1), rc5, nullptr, nullptr},
    {"RC5x", 36000, 889, true, kBiphase, false, true, limitsOf(31, 127, 63, 1), rc5x, nullptr, nullptr},
    {"RC6", 36000, 444, true, kRc6Coding, true, true, limitsOf(255, 0, 255, 1), rc6, nullptr, nullptr},
    {"RC6-6-20", 36000, 444, true, kRc6Coding, true, true, limitsOf(255, 15, 255, 1), rc6620, nullptr, nullptr},
    {"MCE", 36000, 444, true, kRc6Coding, true, true, limitsOf(127, 0, 255, 1), mce, nullptr, nullptr},
    {"Sony12", 40000, 600, false, kSony, true, true, limitsOf(31, 0, 127), sony12, nullptr, nullptr},
    {"Sony15", 40000, 600, false, kSony, true, true, limitsOf(255, 0, 127), sony15, nullptr, nullptr},
    {"Sony20", 40000, 600, false, kSony, true, true, limitsOf(31, 255, 127), sony20, nullptr, nullptr},
    {"JVC", 38000, 525, false, kPulseDistance, true, false, limitsOf(255, 0, 255), jvc, jvcData, nullptr},
    {"Panasonic", 37000, 432, false, kPulseDistance, true, true, limitsOf(255, 255, 255), panasonic, nullptr, nullptr},
    {"Panasonic2", 37000, 432, false, kPulseDistance, true, true, limitsOf(255, 255, 255, 0, 255), panasonic2, nullptr, nullptr},
    {"JVC-48", 37000, 432, false, kPulseDistance, true, true, limitsOf(255, 255, 255), jvc48, nullptr, nullptr},
    {"Denon-K", 37000, 432, false, kPulseDistance, true, true, limitsOf(15, 15, 4095), denonK, nullptr, nullptr},
    {"Denon", 38000, 264, false, kDenon, false, true, limitsOf(31, 0, 255), denon, nullptr, nullptr},
    {"Sharp", 38000, 264, false, kDenon, false, true, limitsOf(31, 0, 255), sharp, nullptr, nullptr},
    {"Samsung36", 38000, 500, false, kPulseDistance, true, true, limitsOf(255, 255, 255, 0, 15), samsung36, nullptr, nullptr},
    {"RCA", 58000, 460, true, kRca, true, true, limitsOf(15, 0, 255), rca, nullptr, nullptr},
    {"RCA-38", 38700, 460, true, kRca, true, true, limitsOf(15, 0, 255), rca, nullptr, nullptr},
    {"Mitsubishi", 32600, 300, false, kDenon, false, true, limitsOf(255, 0, 255), mitsubishi, nullptr, nullptr},
    {"Aiwa", 38000, 550, false, kPulseDistance, true, false, limitsOf(255, 31, 255), aiwa, aiwaDitto, nullptr},
    // Dish repeat frames have no lead-in of their own: a wrong first lead-in damages none.
    {"Dish_Network", 57600, 400, false, kDish, false, true, limitsOf(31, 31, 63), dish, dishData, nullptr},
    {"G.I.Cable", 38700, 490, false, kGiCable, true, false, limitsOf(15, 0, 255), giCable, giCableDitto, nullptr},
    {"Proton", 38000, 500, false, kPulseDistance, true, true, limitsOf(255, 0, 255), proton, nullptr, nullptr},
    {"DirecTV", 38000, 600, true, kDirectv, true, true, limitsOf(15, 0, 255), directv, directvRepeat, nullptr},
    {"Emerson", 36700, 872, false, kPulseDistance, true, true, limitsOf(63, 0, 63), emerson, nullptr, nullptr},
    {"NRC17", 38000, 500, false, kRc6Coding, true, true, limitsOf(15, 15, 255), nrc17, nrc17Data, nrc17End},
    {"Blaupunkt", 30300, 512, false, kRc6Coding, true, true, limitsOf(7, 0, 63), blaupunkt, blaupunktData, blaupunktEnd},
    {"RECS80", 38000, 158, true, kRecs80, false, true, limitsOf(7, 0, 63, 1), recs80, nullptr, nullptr},
    {"Thomson", 33000, 500, false, kThomson, false, true, limitsOf(15, 0, 127, 1), thomson, nullptr, nullptr},
    {"Bose", 38000, 500, true, kPulseDistance, true, true, limitsOf(0, 0, 255), bose, nullptr, nullptr},
    {"Zenith", 40000, 520, true, kZenith, false, true, zenithLimits(), zenith, nullptr, nullptr},
    {"Samsung20", 38400, 564, false, kPulseDistance, true, true, limitsOf(63, 63, 255), samsung20, nullptr, nullptr},
    {"Velleman", 38000, 1, true, kVelleman, false, true, limitsOf(7, 0, 63, 1), velleman, nullptr, nullptr},
    {"Panasonic_Old", 57600, 833, false, kPulseDistance, true, true, limitsOf(31, 0, 63), panasonicOld, nullptr, nullptr},
    {"Kaseikyo", 37000, 432, false, kPulseDistance, true, true, limitsOf(15, 255, 255, 0, 65535), kaseikyoAny, nullptr, nullptr},
    {"Nokia32", 36000, 1, true, kNokia32, true, true, limitsOf(255, 255, 255, 1, 127), nokia32, nullptr, nullptr},
    {"XMP", 38000, 1, true, xmpCoding(), false, true, limitsOf(255, 255, 255, 0, 255), xmpFirst, xmpRepeat, nullptr},
    {"PaceMSS", 38000, 630, true, kPaceMss, true, true, limitsOf(1, 0, 255, 1), paceMss, nullptr, nullptr},
    {"InterVideo RC-201", 38000, 300, false, kPulseDistance, true, true, limitsOf(0, 0, 63), interVideo, nullptr, nullptr},
    {"Jerrold", 38000, 1, false, kJerrold, false, true, limitsOf(0, 0, 31), jerrold, nullptr, nullptr},
    {"RECS80-0068", 33300, 180, true, kRecs80, false, true, limitsOf(7, 0, 63, 1), recs80_0068, nullptr, nullptr},
    {"GI RG", 37300, 1000, true, kPulseDistance, true, true, limitsOf(255, 3, 63), giRg, nullptr, nullptr},
    {"G.I.4DTV", 37300, 992, false, kPulseDistance, true, true, limitsOf(3, 0, 63), gi4dtv, nullptr, nullptr},
    {"Nokia12", 36000, kCarrierPeriod36k, true, kNokia, true, true, limitsOf(15, 0, 255), nokia12, nullptr, nullptr},
    {"Nokia", 36000, kCarrierPeriod36k, true, kNokia, true, true, limitsOf(255, 255, 255), nokia24, nullptr, nullptr},
    {"GXB", 38300, 520, true, kPulseWidthThree, true, true, limitsOf(15, 0, 255), gxb, nullptr, nullptr},
    {"Sejin-1-38", 38800, 310, true, kSejin, true, true, limitsOf(255, 255, 255, 0, 15), sejin, nullptr, nullptr},
    {"Sejin-1-56", 56300, 310, true, kSejin, true, true, limitsOf(255, 255, 255, 0, 15), sejin, nullptr, nullptr},
    {"Grundig16", 35700, 578, true, kGrundig16, true, true, limitsOf(127, 0, 255, 1), grundig16, nullptr, nullptr},
    {"PCTV", 38400, 832, false, kLevels, true, true, limitsOf(255, 0, 255), pctv, nullptr, nullptr},
    {"F12", 37900, 422, false, kPulseWidthThree, false, true, limitsOf(7, 1, 255), f12, nullptr, nullptr},
    {"NRC16", 38000, 500, false, kRc6Coding, true, true, limitsOf(127, 0, 255), nrc16, nrc16Data, nrc16End},
    {"Dgtec", 38000, 560, false, kPulseDistance, true, false, limitsOf(255, 0, 255), dgtec, necDitto, nullptr},
    {"RC5-7F", 36000, 889, true, kBiphase, false, true, limitsOf(31, 0, 127, 1), rc5_7f, nullptr, nullptr},
    {"StreamZap", 36000, 889, true, kBiphase, false, true, limitsOf(63, 0, 127, 1), streamZap, nullptr, nullptr},
    {"Replay", 36000, 444, true, kRc6Coding, true, true, limitsOf(255, 255, 255, 1), replay, nullptr, nullptr},
    {"RC6-M-28", 36000, 444, true, kRc6Coding, true, true, limitsOf(255, 4095, 255, 1, 7), rc6M28, nullptr, nullptr},
    {"Teac-K", 37000, 432, false, kPulseDistance, true, false, limitsOf(15, 255, 255, 0, 15), teacK, teacKRepeat, nullptr},
    {"SharpDVD", 38000, 400, false, kPulseDistance, true, true, limitsOf(15, 255, 255, 0, 15), sharpDvd, nullptr, nullptr},
    {"Dishplayer", 38400, 535, true, kDishplayer, false, true, limitsOf(3, 31, 63), dishplayer, dishplayerData, nullptr},
    {"Solidtek16", 38000, 1, false, kSolidtek16, true, true, limitsOf(15, 0, 127), solidtek16First, solidtek16Again, nullptr},
    {"B&O", 455000, 3125, true, kPulseDistance, true, true, limitsOf(511, 0, 255), bAndO, nullptr, nullptr},
    {"Kathrein", 38000, 540, false, kPulseDistance, true, false, limitsOf(15, 0, 255), kathrein, kathreinRepeat, nullptr},
  };
  // clang-format on
  return rows;
}

// Exact, case-sensitive match by a linear search; nullptr for an unknown name, which each caller
// has to test.
const ProtocolCode* find(const std::string& name) {
  for (const ProtocolCode& p : table()) {
    if (name == p.name) return &p;
  }
  return nullptr;
}

// Masks each field to the protocol's range, so that callers may pass any values.
IrFields masked(const ProtocolCode& p, IrFields f) {
  auto mask = [](uint32_t v, uint32_t limit) {
    // Grows to the smallest run of 1 bits that covers the limit: 31 gives 31, 0 gives 0. For
    // Zenith's device limit 8 it gives 15, so 9 to 15 pass the mask and encodeLearnedCode() has to
    // refuse them.
    uint32_t m = 0;
    while (m < limit) m = (m << 1) | 1u;
    return v & m;
  };
  f.device = mask(f.device, p.limits.device);
  f.subdevice = mask(f.subdevice, p.limits.subdevice);
  f.function = mask(f.function, p.limits.function);
  f.toggle = mask(f.toggle, p.limits.toggle);
  f.extra = mask(f.extra, p.limits.extra);
  return f;
}

// --- Frames into parts. ---

// A run of durations with, for each, whether it ends a frame (its lead-out).
struct Sequence {
  // Runs parallel to frame_end, so both must be changed together. Frames appended to it start with
  // a mark and end with a space, which keeps marks at even and spaces at odd indexes.
  Durations us;
  std::vector<bool> frame_end;
};

void appendFrame(Sequence* s, const Durations& frame) {
  Durations f = frame;
  if (!f.empty() && f.front() < 0) {  // a frame's leading space joins the gap before it
    // At the start of a sequence there is no gap to extend, and the space is simply dropped.
    if (!s->us.empty()) s->us.back() += f.front();
    f.erase(f.begin());
  }
  // Supplies a token space of 1 µs after a final mark, since learned codes count in pairs of mark
  // and space.
  if (!f.empty() && f.back() > 0) f.push_back(-1);
  for (size_t i = 0; i < f.size(); ++i) {
    s->us.push_back(f[i]);
    s->frame_end.push_back(i + 1 == f.size());
  }
}

// Half-open range, with `to` cut to the length. The end flags go along, so a piece cut off inside
// a frame does not end in a flagged gap.
Sequence slice(const Sequence& s, size_t from, size_t to) {
  Sequence out;
  to = std::min(to, s.us.size());
  for (size_t i = from; i < to; ++i) {
    out.us.push_back(s.us[i]);
    out.frame_end.push_back(s.frame_end[i]);
  }
  return out;
}

void appendSequence(Sequence* to, const Sequence& from) {
  to->us.insert(to->us.end(), from.us.begin(), from.us.end());
  to->frame_end.insert(to->frame_end.end(), from.frame_end.begin(), from.frame_end.end());
}

struct Frames {
  Durations first, repeat, final;
  bool repeat_stands_alone;
};

// A frame sent as two halves: two runs of as many durations, each ending in a gap at least
// half the frame's lead-out.
bool splitHalves(const Durations& frame, Durations* first, Durations* second) {
  const size_t half = frame.size() / 2;
  // Two halves that both start with a mark and end with a space have at least four durations and
  // an even total. A dropped symbol in one half usually moves the middle onto a mark, and the next
  // test refuses it.
  if (frame.size() < 4 || frame.size() % 2 != 0 || frame.back() >= 0) return false;
  // Signs are negative on both sides: the middle gap is refused when shorter than half the last
  // one. For XMP that means 13800 against 40200 µs.
  if (frame[half - 1] >= 0 || -frame[half - 1] < -0.5 * frame.back()) return false;
  first->assign(frame.begin(), frame.begin() + static_cast<std::ptrdiff_t>(half));
  second->assign(frame.begin() + static_cast<std::ptrdiff_t>(half), frame.end());
  return true;
}

// Whether `frame` is `tail` after a lead-in of one mark and one space.
bool isLeadInBefore(const Durations& frame, const Durations& tail) {
  // Exact comparison of doubles works because both frames come from the same arithmetic. Frames
  // padded to a fixed total fail it, as the missing lead-in makes their last gap longer.
  return frame.size() == tail.size() + 2 && std::equal(tail.begin(), tail.end(), frame.begin() + 2);
}

// The frames as a learner with the habit holds them; false where the protocol has no such form.
bool applyHabit(Habit habit, Frames* f) {
  switch (habit) {
    case Habit::kNone:
      return true;
    case Habit::kFirstHalf:
    case Habit::kSecondHalf: {
      Durations first[2], repeat[2];
      // First and repeat frame must both split before anything is written back, so a refusal
      // leaves the frames as they were. Protocols with an end frame are refused too.
      if (!f->final.empty() || !splitHalves(f->first, &first[0], &first[1]) ||
          !splitHalves(f->repeat, &repeat[0], &repeat[1])) {
        return false;
      }
      const int half = habit == Habit::kFirstHalf ? 0 : 1;
      f->first = first[half];
      f->repeat = repeat[half];
      return true;
    }
    case Habit::kNoLeadIn:
      if (!isLeadInBefore(f->first, f->repeat)) return false;
      // The first frame becomes a copy of the repeat frame; the end frame, if any, stays.
      f->first = f->repeat;
      return true;
  }
  return false;
}

bool layOut(const Frames& f, Shape shape, Random* rng, Sequence* once, Sequence* repeat) {
  // Pairs of mark and space, the unit in which the cuts below are made.
  const int first_pairs = static_cast<int>(f.first.size() / 2);
  switch (shape) {
    case Shape::kSingleFrame:
      appendFrame(once, f.first);
      // The only shape that includes the end frame; the others describe a key still held or ignore
      // its release.
      if (!f.final.empty()) appendFrame(once, f.final);
      return true;
    case Shape::kOnceAndRepeat:
      appendFrame(once, f.first);
      appendFrame(repeat, f.repeat);
      return true;
    case Shape::kRepeatOnly:
      appendFrame(repeat, f.first);
      // A repeat frame that does not carry the fields is added after the first frame, so the
      // looped part holds both.
      if (!f.repeat_stands_alone) appendFrame(repeat, f.repeat);
      return true;
    case Shape::kManyCopies:
      appendFrame(once, f.first);
      for (int i = 0; i < 3; ++i) appendFrame(once, f.repeat);
      for (int i = 0; i < 2; ++i) appendFrame(repeat, f.repeat);
      return true;
    case Shape::kSplitFrame: {
      if (first_pairs < 2) return false;
      Sequence all;
      appendFrame(&all, f.first);
      appendFrame(&all, f.repeat);
      // The cut lies inside the first frame: adding 1 leaves at least one pair before it, and
      // doubling keeps a mark with its space. The repeat part then begins with the rest of the
      // first frame, followed by a whole repeat frame.
      const size_t cut = 2 * static_cast<size_t>(1 + rng->below(first_pairs - 1));
      *once = slice(all, 0, cut);
      *repeat = slice(all, cut, all.us.size());
      return true;
    }
    case Shape::kHalfCaught: {
      if (first_pairs < 2) return false;
      Sequence all;
      for (int i = 0; i < 12; ++i) {
        // If the repeat frame lacks the fields, the full frame comes back at each even position;
        // otherwise only the first, partly lost frame is of that kind. Either way whole frames
        // with the fields follow the cut one.
        const bool first = i == 0 || (!f.repeat_stands_alone && i % 2 == 0);
        appendFrame(&all, first ? f.first : f.repeat);
      }
      // Falls before the end of the first frame, so its beginning is missing and the recording
      // starts in the middle of it. Nothing goes into the repeat part.
      const size_t cut = 2 * static_cast<size_t>(1 + rng->below(first_pairs - 1));
      *once = slice(all, cut, all.us.size());
      return true;
    }
    case Shape::kRotated: {
      // The rotation joins one pair of the first frame to the rest of the repeat frame, which only
      // makes sense if both have the same number of durations and there is more than one pair.
      if (!f.repeat_stands_alone || f.first.size() != f.repeat.size() || f.first.size() < 4) {
        return false;
      }
      Sequence r;
      appendFrame(&r, f.repeat);
      Sequence lead;
      appendFrame(&lead, f.first);
      *once = slice(lead, 0, 2);
      *repeat = slice(r, 2, r.us.size());
      // The loop now starts at the second pair and ends with the first, so playing once and then
      // repeat gives whole frames. Its last space is not a flagged lead-out, so distortLeadOut()
      // leaves it alone.
      appendSequence(repeat, slice(r, 0, 2));
      return true;
    }
    case Shape::kRepeatFramesOnly:
      if (!f.repeat_stands_alone) return false;
      appendFrame(repeat, f.repeat);
      return true;
  }
  return false;
}

// --- Distortion and storage. ---

double longestSpaceUs(const ProtocolCode& p) {
  double longest = 0;
  for (const Durations& symbol : p.coding.symbols) {
    // Marks turn negative here and cannot win over the starting 0. Spaces that grow by merging
    // with a neighbour are not considered.
    for (double u : symbol) longest = std::max(longest, -u * p.unit_us);
  }
  return longest;
}

// A cut gap stays longer than any data space (`longest_space_us`): the learner stopped at a
// silence, not inside the frame.
void distortLeadOut(Sequence* s, LeadOut mode, double longest_space_us, Random* rng) {
  // Only a true lead-out at the very end is changed. Parts cut inside a frame or rotated end in a
  // data or lead-in space, which must keep its length.
  if (s->us.empty() || !s->frame_end.back() || mode == LeadOut::kKeep) return;
  double& gap = s->us.back();
  // Gaps are negative, so min() picks the longer. With NEC's longest space of 1692 µs the floor is
  // 5076 µs; a gap of 48780 µs cut by half stays at 24390 µs.
  if (mode == LeadOut::kCut) gap = std::min(gap * rng->uniform(0.3, 0.7), -3 * longest_space_us);
  if (mode == LeadOut::kStretch) gap *= rng->uniform(1.5, 4.0);
  // Sets a very short space instead of removing the entry, so the number of durations stays even.
  if (mode == LeadOut::kMissing) gap = -rng->uniform(0, 120);
}

// Jitter and skew first: a gap the learner did not store has no length to skew.
void distort(Sequence* s, const Distortion& d, double longest_space_us, Random* rng) {
  for (double& us : s->us) {
    const bool mark = us > 0;
    double length = std::fabs(us) * (1.0 + rng->uniform(-d.jitter, d.jitter));
    // A positive skew lengthens marks and shortens spaces by the same amount, so the sum of a pair
    // hardly changes.
    length += mark ? d.skew_us : -d.skew_us;
    // The lower limits keep a duration from reaching zero or changing sign, since the sign is what
    // tells marks from spaces in the steps after this.
    us = mark ? std::max(length, 20.0) : -std::max(length, 10.0);
  }
  for (size_t i = 0; d.every_mark_us > 0 && i < s->us.size(); ++i) {
    if (s->us[i] <= 0) continue;
    const double mark = d.every_mark_us * (1.0 + rng->uniform(-0.1, 0.1));
    // Hands the difference to the following space so that the pair keeps its total. A mark of 560
    // µs replaced by one of 100 µs turns a space of 560 µs into 1020 µs.
    if (i + 1 < s->us.size() && s->us[i + 1] < 0) s->us[i + 1] -= s->us[i] - mark;
    s->us[i] = mark;
  }
  distortLeadOut(s, d.lead_out, longest_space_us, rng);
}

// Clamps to the range of 16 bits, as converting a larger double would be undefined. Very long gaps
// are thus stored as 65535 periods.
uint16_t toWord(double value) {
  const double rounded = std::round(value);
  if (rounded < 0) return 0;
  if (rounded > 65535) return 65535;
  return static_cast<uint16_t>(rounded);
}

void store(const Durations& us, double period, LearnedCode* code) {
  for (double d : us) {
    const uint16_t word = toWord(std::fabs(d) / period);
    code->words.push_back(word);
    // Computed from the rounded word, so the durations show the loss that storage brings. With a
    // period of 26.3 µs, 564 µs become 21 periods and come back as 552 µs.
    code->durations.push_back(static_cast<int32_t>(word * period));
  }
}

LearnedCode storeCode(const Durations& once, const Durations& repeat, double carrier_hz,
                      bool no_carrier) {
  LearnedCode code;
  code.carrier_word = toWord(1e6 / (carrier_hz * kCarrierUnitUs));
  // A very high carrier rounds to 0, and the period below, by which the durations are divided,
  // would be 0 as well.
  if (code.carrier_word == 0) code.carrier_word = 1;
  // Taken from the rounded word rather than from the requested frequency, so words and durations
  // agree with the carrier that is actually stored.
  const double period = code.carrier_word * kCarrierUnitUs;
  // Without a carrier only the frequency is reported as 0; the carrier word stays set, because the
  // words are still counted in its period.
  code.frequency_hz = no_carrier ? 0 : static_cast<int32_t>(1000.0 * (1000.0 / period));
  // Halving expects an even number of durations. The words of both parts go into one list, once
  // before repeat, and these two counts tell where one ends.
  code.once_pairs = static_cast<int32_t>(once.size() / 2);
  code.repeat_pairs = static_cast<int32_t>(repeat.size() / 2);
  store(once, period, &code);
  store(repeat, period, &code);
  return code;
}

Durations buildFrame(const ProtocolCode& p, FrameFn fn, const IrFields& f, Damage damage,
                     int target, int* symbols, int* redundant) {
  // A fresh builder for each frame restarts the counters, so the same target index is hit again in
  // the repeat frame, provided that it has that many symbols or redundant bits.
  Builder b;
  b.unit = p.unit_us;
  b.msb = p.msb;
  b.coding = p.coding;
  b.damage = damage;
  b.target = target;
  fn(b, f);
  if (symbols != nullptr) *symbols = b.symbols_sent;
  if (redundant != nullptr) *redundant = b.redundant_sent;
  return b.out;
}

// Picks the damaged symbol or bit from the first frame's counts; false when there is none.
bool pickTarget(const ProtocolCode& p, const IrFields& f, Damage damage, Random* rng, int* target) {
  int symbols = 0, redundant = 0;
  // A clean trial build whose durations are thrown away; only the counts matter. The frames must
  // send the same number of bits with and without damage for the index to stay meaningful.
  buildFrame(p, p.first, f, Damage::kNone, -1, &symbols, &redundant);
  *target = -1;
  if (damage == Damage::kNone) return true;
  // Needs no index, as leadIn() looks at the kind of damage only. Protocols flagged as having no
  // lead-in of their own are refused.
  if (damage == Damage::kWrongLeadIn) return p.has_lead_in;
  const int count = damage == Damage::kFlipRedundantBit ? redundant : symbols;
  // Protocols without redundant bits, such as Sony12, cannot have one flipped.
  if (count == 0) return false;
  *target = rng->below(count);
  return true;
}

}  // namespace

const std::vector<std::string>& protocolNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> list;
    for (const ProtocolCode& p : table()) list.push_back(p.name);
    return list;
  }();
  return names;
}

// Leaves the output untouched when the name is unknown.
bool fieldLimits(const std::string& protocol, FieldLimits* limits) {
  const ProtocolCode* p = find(protocol);
  if (p == nullptr) return false;
  *limits = p->limits;
  return true;
}

// Returns 0 for an unknown name, which no row has as its carrier.
double nominalCarrierHz(const std::string& protocol) {
  const ProtocolCode* p = find(protocol);
  return p == nullptr ? 0 : p->carrier_hz;
}

double shortestMarkUs(const std::string& protocol) {
  const ProtocolCode* p = find(protocol);
  if (p == nullptr) return 0;
  // Zero stands for "none found yet", which is why the test below accepts the first mark whatever
  // its length. Lead-in and closing marks are not looked at.
  double shortest = 0;
  for (const Durations& symbol : p->coding.symbols) {
    for (double u : symbol) {
      if (u > 0 && (shortest == 0 || u * p->unit_us < shortest)) shortest = u * p->unit_us;
    }
  }
  return shortest;
}

bool encodeLearnedCode(const std::string& protocol, const IrFields& fields,
                       const EncodeOptions& options, LearnedCode* code) {
  const ProtocolCode* p = find(protocol);
  if (p == nullptr) return false;
  // One generator serves target, layout and distortion in that order, so equal options give equal
  // codes. An added or removed draw changes whatever is drawn after it.
  Random rng{options.seed * 0x2545F4914F6CDD1Dull + 7};
  const IrFields f = masked(*p, fields);
  // Masking alone does not enforce limits that are not all 1 bits: for Zenith, devices 4 and 12
  // get this far and are refused here.
  if (f.device < p->limits.device_min || f.device > p->limits.device) return false;
  int target = -1;
  if (!pickTarget(*p, f, options.damage, &rng, &target)) return false;

  Frames frames;
  frames.first = buildFrame(*p, p->first, f, options.damage, target, nullptr, nullptr);
  // Without a repeat frame of its own the protocol sends the first frame again, with the same
  // damage at the same place.
  frames.repeat = buildFrame(*p, p->repeat != nullptr ? p->repeat : p->first, f, options.damage,
                             target, nullptr, nullptr);
  if (p->final != nullptr) {
    frames.final = buildFrame(*p, p->final, f, options.damage, target, nullptr, nullptr);
  }
  frames.repeat_stands_alone = p->repeat_stands_alone;
  if (options.habit == Habit::kNoLeadIn &&
      (!p->has_lead_in || options.damage == Damage::kWrongLeadIn)) {
    return false;
  }
  if (!applyHabit(options.habit, &frames)) return false;
  // A lone half carries no copy of its fields to disagree with: only its constants are checked.
  const bool lone_half = options.habit == Habit::kFirstHalf || options.habit == Habit::kSecondHalf;
  if (lone_half && options.damage == Damage::kFlipRedundantBit) return false;
  if (options.damage != Damage::kNone && options.habit != Habit::kNone) {
    // The damage may lie in the part of the frame that the habit leaves out.
    Frames clean = frames;
    // Rebuilds the frames without damage and applies the same habit. If what is kept is identical,
    // the damage was lost and a caller would get an intact code in place of a damaged one.
    clean.first = buildFrame(*p, p->first, f, Damage::kNone, -1, nullptr, nullptr);
    clean.repeat = buildFrame(*p, p->repeat != nullptr ? p->repeat : p->first, f, Damage::kNone, -1,
                              nullptr, nullptr);
    applyHabit(options.habit, &clean);
    if (clean.first == frames.first) return false;
  }

  Sequence once, repeat;
  // Both parts must be empty at this point, since the shapes append to them. On a refusal here or
  // earlier, `code` has not been written.
  if (!layOut(frames, options.shape, &rng, &once, &repeat)) return false;
  const Distortion& d = options.distortion;
  // The two parts are distorted separately, so each loses or changes its own last gap. The order
  // fixes which random values go to which part.
  distort(&once, d, longestSpaceUs(*p), &rng);
  distort(&repeat, d, longestSpaceUs(*p), &rng);
  // The offset is a fraction: 0.01 raises the carrier by one percent. It changes the period in
  // which the durations are counted, not the durations themselves.
  const double hz = p->carrier_hz * (1.0 + d.carrier_offset);
  *code = storeCode(once.us, repeat.us, hz, d.no_carrier);
  return true;
}

LearnedCode learnedCodeFromDurations(const std::vector<double>& once_us,
                                     const std::vector<double>& repeat_us, double carrier_hz) {
  // A carrier of 0 or less means none: the times are then counted in periods of 38 kHz and the
  // frequency is stored as 0. Only magnitudes are used, so marks and spaces must alternate,
  // starting with a mark.
  return storeCode(once_us, repeat_us, carrier_hz > 0 ? carrier_hz : 38000, carrier_hz <= 0);
}

}  // namespace signal_encoder
