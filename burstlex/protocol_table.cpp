// The protocol table. Frames are the IRP bodies of the protocols; a computed field (a check
// byte, a parity nibble) is sent as a field and defined after the body, as in {C=D^S^F}. To add
// a protocol, add a row; a check no definition can state gets a function in checks.cpp.
#include "burstlex/protocol_table.h"

#include <cstdint>
#include <limits>

#include "burstlex/checks.h"

namespace burstlex {

namespace {

constexpr int32_t kAnyHz = std::numeric_limits<int32_t>::max();
// NEC2 (38.4 kHz) and Pioneer (40 kHz) differ only in carrier; the split lies between carrier
// words 107 and 106 (38.7 and 39.1 kHz), where the predefined Pioneer rows begin.
constexpr int32_t kPioneerMinHz = 38920;
constexpr int32_t kPioneerMaxHz = 42000;
// RCA (58 kHz) and RCA-38 (38.7 kHz) likewise.
constexpr int32_t kRcaSplitHz = 48000;

constexpr const char* kNecFrame = "16,-8,D:8,S:8,F:8,~F:8,1,^108m";
constexpr const char* kNecDitto = "16,-4,1,^108m";
constexpr const char* kNecxFrame = "8,-8,D:8,S:8,F:8,~F:8,1,^108m";
constexpr const char* kPulseDistance = "1,-1|1,-3";
constexpr const char* kRc6Coding = "-1,1|1,-1";
// XMP: four bits a symbol, a 210 µs mark and a space of 760 + 136·n µs for the nibble n.
constexpr const char* kXmpCoding =
    "210,-760|210,-896|210,-1032|210,-1168|210,-1304|210,-1440|210,-1576|210,-1712|"
    "210,-1848|210,-1984|210,-2120|210,-2256|210,-2392|210,-2528|210,-2664|210,-2800";
// Its two halves; T is 0 in the first frame and 8 in the repeats. C and K are the check
// nibbles C1 and C2 of the protocol's description: each makes its half's nibbles add up to 0.
constexpr const char* kXmpFrame =
    "T=0,S:4:4,C:4,S:4,15:4,O:8,D:8,210,-13.8m,S:4:4,K:4,T:4,S:4,F:8,0:8,210,-80.4m"
    "{C=-(S:4:4+S:4+15+O:4:4+O:4+D:4:4+D:4),K=-(S:4:4+T+S:4+F:4:4+F:4)}";
constexpr const char* kXmpRepeat =
    "T=8,S:4:4,C:4,S:4,15:4,O:8,D:8,210,-13.8m,S:4:4,K:4,T:4,S:4,F:8,0:8,210,-80.4m"
    "{C=-(S:4:4+S:4+15+O:4:4+O:4+D:4:4+D:4),K=-(S:4:4+T+S:4+F:4:4+F:4)}";

// Sejin: a mark in one of four slots a symbol; C adds up the nibbles of D, F, S and E.
constexpr const char* kSejinCoding = "1,-3|-1,1,-2|-2,1,-1|-3,1";
constexpr const char* kSejinFrame =
    "3,3:2,D:8,F:8,S:8,E:4,C:4,-77{C=D:4+D:4:4+F:4+F:4:4+S:4+S:4:4+E}";
// Sejin-1-38 (38.8 kHz) and Sejin-1-56 (56.3 kHz) differ only in carrier.
constexpr int32_t kSejin56MinHz = 47000;

using R = RepeatRule;

// clang-format off
const ProtocolRow kRows[] = {
  // {name, unit µs, flags, coding,
  //  frame, repeat frame, wrapper frame,
  //  repeat rule, min Hz, max Hz, misc letters, check, hex rule}
  {"NEC1", 564, kLsbFirst | kNecSubdevice, kPulseDistance,
   kNecFrame, kNecDitto, "",
   R::kWithRepeatFrame, 0, kAnyHz, "", nullptr, necHex},
  {"Pioneer", 564, kLsbFirst | kNeedsCarrier | kNecSubdevice, kPulseDistance,
   kNecFrame, "", "",
   R::kAny, kPioneerMinHz, kPioneerMaxHz, "", nullptr, necHex},
  {"NEC2", 564, kLsbFirst | kNecSubdevice, kPulseDistance,
   kNecFrame, "", "",
   R::kRepeating, 0, kAnyHz, "", nullptr, necHex},
  {"NEC", 564, kLsbFirst | kNecSubdevice, kPulseDistance,
   kNecFrame, "", "",
   R::kOnce, 0, kAnyHz, "", nullptr, necHex},
  {"NECx1", 564, kLsbFirst | kNecSubdevice, kPulseDistance,
   kNecxFrame, "8,-8,D:1,1,^108m", "",
   R::kWithRepeatFrame, 0, kAnyHz, "", nullptr, necHex},
  {"NECx2", 564, kLsbFirst | kNecSubdevice, kPulseDistance,
   kNecxFrame, "", "",
   R::kRepeating, 0, kAnyHz, "", nullptr, necHex},
  {"NECx", 564, kLsbFirst | kNecSubdevice, kPulseDistance,
   kNecxFrame, "", "",
   R::kOnce, 0, kAnyHz, "", nullptr, necHex},
  {"NEC1-f16", 564, kLsbFirst | kNecSubdevice, kPulseDistance,
   "16,-8,D:8,S:8,F:8,E:8,1,^108m", kNecDitto, "",
   R::kAny, 0, kAnyHz, "E", necF16Check, necHex},
  {"NECx-f16", 564, kLsbFirst | kNecSubdevice, kPulseDistance,
   "8,-8,D:8,S:8,F:8,E:8,1,^108m", "", "",
   R::kAny, 0, kAnyHz, "E", necF16Check, necHex},
  {"RC5", 889, kMsbFirst, "1,-1|-1,1",
   "1,~F:1:6,T:1,D:5,F:6,^114m", "", "",
   R::kAny, 0, kAnyHz, "T", nullptr, nullptr},
  {"RC5x", 889, kMsbFirst, "1,-1|-1,1",
   "1,~S:1:6,T:1,D:5,-4,S:6,F:6,^114m", "", "",
   R::kAny, 0, kAnyHz, "T", nullptr, nullptr},
  {"RC6", 444, kMsbFirst, kRc6Coding,
   "6,-2,1:1,0:3,<-2,2|2,-2>(T:1),D:8,F:8,^107m", "", "",
   R::kAny, 0, kAnyHz, "T", nullptr, nullptr},
  {"RC6-6-20", 444, kMsbFirst, kRc6Coding,
   "6,-2,1:1,6:3,<-2,2|2,-2>(T:1),D:8,S:4,F:8,^107m", "", "",
   R::kAny, 0, kAnyHz, "T", nullptr, nullptr},
  // Any second OEM byte S; nearly all codes carry 15, reported as no sub-device.
  {"MCE", 444, kMsbFirst | kSubdeviceNot15, kRc6Coding,
   "6,-2,1:1,6:3,-2,2,128:8,S:8,T:1,D:7,F:8,^107m", "", "",
   R::kAny, 0, kAnyHz, "T", nullptr, nullptr},
  {"Sony12", 600, kLsbFirst, "1,-1|2,-1",
   "4,-1,F:7,D:5,^45m", "", "",
   R::kAny, 0, kAnyHz, "", nullptr, nullptr},
  {"Sony15", 600, kLsbFirst, "1,-1|2,-1",
   "4,-1,F:7,D:8,^45m", "", "",
   R::kAny, 0, kAnyHz, "", nullptr, nullptr},
  {"Sony20", 600, kLsbFirst, "1,-1|2,-1",
   "4,-1,F:7,D:5,S:8,^45m", "", "",
   R::kAny, 0, kAnyHz, "", nullptr, nullptr},
  {"JVC", 525, kLsbFirst, kPulseDistance,
   "16,-8,D:8,F:8,1,-45", "D:8,F:8,1,-45", "",
   R::kAny, 0, kAnyHz, "", nullptr, nullptr},
  {"Panasonic", 432, kLsbFirst, kPulseDistance,
   "8,-4,2:8,32:8,D:8,S:8,F:8,C:8,1,-173{C=D^S^F}", "", "",
   R::kAny, 0, kAnyHz, "", nullptr, nullptr},
  {"Panasonic2", 432, kLsbFirst, kPulseDistance,
   "8,-4,2:8,32:8,D:8,S:8,X:8,F:8,C:8,1,-173{C=D^S^X^F}", "", "",
   R::kAny, 0, kAnyHz, "X", nullptr, nullptr},
  {"JVC-48", 432, kLsbFirst, kPulseDistance,
   "8,-4,3:8,1:8,D:8,S:8,F:8,C:8,1,-173{C=D^S^F}", "", "",
   R::kAny, 0, kAnyHz, "", nullptr, nullptr},
  {"Denon-K", 432, kLsbFirst, kPulseDistance,
   "8,-4,84:8,50:8,0:4,D:4,S:4,F:12,C:8,1,-173" "{C=(D*16)^S^(F*16)^F:8:4}", "", "",
   R::kAny, 0, kAnyHz, "", nullptr, nullptr},
  {"Denon", 264, kLsbFirst, "1,-3|1,-7",
   "D:5,F:8,0:2,1,-165,D:5,~F:8,3:2,1,-165", "", "",
   R::kAny, 0, kAnyHz, "", nullptr, nullptr},
  {"Sharp", 264, kLsbFirst, "1,-3|1,-7",
   "D:5,F:8,1:2,1,-165,D:5,~F:8,2:2,1,-165", "", "",
   R::kAny, 0, kAnyHz, "", nullptr, nullptr},
  {"Samsung36", 500, kLsbFirst, kPulseDistance,
   "9,-9,D:8,S:8,1,-9,E:4,F:8,-68u,~F:8,1,-118", "", "",
   R::kAny, 0, kAnyHz, "E", nullptr, nullptr},
  {"RCA", 460, kMsbFirst, "1,-2|1,-4",
   "8,-8,D:4,F:8,~D:4,~F:8,1,-16", "", "",
   R::kAny, kRcaSplitHz, kAnyHz, "", nullptr, nullptr},
  {"RCA-38", 460, kMsbFirst | kNeedsCarrier, "1,-2|1,-4",
   "8,-8,D:4,F:8,~D:4,~F:8,1,-16", "", "",
   R::kAny, 0, kRcaSplitHz - 1, "", nullptr, nullptr},
  {"Mitsubishi", 300, kLsbFirst, "1,-3|1,-7",
   "D:8,F:8,1,-80", "", "",
   R::kAny, 0, kAnyHz, "", nullptr, nullptr},
  {"Aiwa", 550, kLsbFirst, kPulseDistance,
   "16,-8,D:8,S:5,~D:8,~S:5,F:8,~F:8,1,-42", "16,-8,1,-165", "",
   R::kAny, 0, kAnyHz, "", nullptr, nullptr},
  {"Dish_Network", 400, kLsbFirst | kRepeatMayStart, "1,-7|1,-4",
   "1,-15,F:-6,S:5,D:5,1,-15", "F:-6,S:5,D:5,1,-15", "",
   R::kAny, 0, kAnyHz, "", nullptr, nullptr},
  {"G.I.Cable", 490, kLsbFirst, "1,-4.5|1,-9",
   "18,-9,F:8,D:4,C:4,1,-84{C=-(D+F:4+F:4:4)}", "18,-4.5,1,-178", "",
   R::kAny, 0, kAnyHz, "", nullptr, nullptr},
  {"Proton", 500, kLsbFirst, kPulseDistance,
   "16,-8,D:8,1,-8,F:8,1,^63m", "", "",
   R::kAny, 0, kAnyHz, "", nullptr, nullptr},
  {"DirecTV", 600, kMsbFirst | kRepeatMayStart, "1,-1|1,-2|2,-1|2,-2",
   "10,-2,D:4,F:8,C:4,1,-50{C=7*F:2:6+5*F:2:4+3*F:2:2+F:2}",
   "5,-2,D:4,F:8,C:4,1,-50{C=7*F:2:6+5*F:2:4+3*F:2:2+F:2}", "",
   R::kAny, 0, kAnyHz, "", nullptr, nullptr},
  {"Emerson", 872, kLsbFirst, kPulseDistance,
   "4,-4,D:6,F:6,~D:6,~F:6,1,-39", "", "",
   R::kAny, 0, kAnyHz, "", nullptr, nullptr},
  {"NRC17", 500, kLsbFirst, "-1,1|1,-1",
   "1,-5,1:1,F:8,D:4,S:4,-220", "", "1,-5,1:1,254:8,255:8,-28",
   R::kAny, 0, kAnyHz, "", nrc17Check, nullptr},
  // Most stored codes hold the command frames alone; files list the start frame as a code of
  // its own.
  {"Blaupunkt", 512, kLsbFirst, "-1,1|1,-1",
   "1,-5,1:1,F:6,D:3,-236", "", "1,-5,1023:10,-44",
   R::kAny, 0, kAnyHz, "", blaupunktCheck, nullptr},
  {"RECS80", 158, kMsbFirst, "1,-31|1,-47",
   "1:1,T:1,D:3,F:6,1,-45m", "", "",
   R::kAny, 0, kAnyHz, "T", nullptr, recs80Hex},
  // Protocols found in real remotes' codes. Carriers of 33 to 40 kHz occur for Thomson, 38 to
  // 57.6 kHz for Panasonic_Old: the framing alone tells them.
  {"Thomson", 500, kLsbFirst, "1,-4|1,-9",
   "D:4,T:1,F:7,1,-80", "", "",
   R::kAny, 0, kAnyHz, "T", nullptr, nullptr},
  {"Bose", 500, kMsbFirst, kPulseDistance,
   "2,-3,F:8,~F:8,1,-50m", "", "",
   R::kAny, 0, kAnyHz, "", nullptr, nullptr},
  // D is the number of function bits; each is sent as two bits, 0 as 01 and 1 as 10.
  {"Zenith", 520, kMsbFirst, "1,-10|1,-1,1,-8",
   "S:1,<1:2|2:2>(F:D),-90m[D:5..8]", "", "",
   R::kAny, 0, kAnyHz, "", nullptr, nullptr},
  {"Samsung20", 564, kLsbFirst, kPulseDistance,
   "8,-8,D:6,S:6,F:8,1,^108m", "", "",
   R::kAny, 0, kAnyHz, "", nullptr, nullptr},
  {"Velleman", 1, kMsbFirst, "700,-5060|700,-7590",
   "1:1,T:1,D:3,F:6,700,-55m", "", "",
   R::kAny, 0, kAnyHz, "T", nullptr, nullptr},
  {"Panasonic_Old", 833, kLsbFirst, kPulseDistance,
   "4,-4,D:5,F:6,~D:5,~F:6,1,-44m", "", "",
   R::kAny, 0, kAnyHz, "", nullptr, nullptr},
  // Kaseikyo's frame with maker bytes of their own; before the row of any maker code.
  {"Teac-K", 432, kLsbFirst, kPulseDistance,
   "8,-4,67:8,83:8,X:4,D:4,S:8,F:8,C:8,1,-100{C=D+S:4+S:4:4+F:4+F:4:4}", "8,-8,1,-100", "",
   R::kAny, 0, kAnyHz, "X", nullptr, nullptr},
  {"SharpDVD", 400, kLsbFirst, kPulseDistance,
   "8,-4,170:8,90:8,15:4,D:4,S:8,F:8,E:4,C:4,1,-48{C=D^S:4^S:4:4^F:4^F:4:4^E:4}", "", "",
   R::kAny, 0, kAnyHz, "E", nullptr, nullptr},
  // Any maker code M,N; the named rows of the family above come first.
  {"Kaseikyo", 432, kLsbFirst, kPulseDistance,
   "8,-4,M:8,N:8,X:4,D:4,S:8,F:8,G:8,1,-173" "{X=M:4^M:4:4^N:4^N:4:4,G=(X+16*D)^S^F}", "", "",
   R::kAny, 0, kAnyHz, "M=0x{M}{N}", nullptr, nullptr},
  {"Nokia32", 1, kMsbFirst, "164,-276|164,-445|164,-614|164,-783",
   "412,-276,D:8,S:8,T:1,X:7,F:8,164,^100m", "", "",
   R::kAny, 0, kAnyHz, "TX", nullptr, nullptr},
  {"XMP", 1, kMsbFirst | kRepeatMayStart, kXmpCoding,
   kXmpFrame, kXmpRepeat, "",
   R::kAny, 0, kAnyHz, "O", nullptr, nullptr},
  // Protocols of a collection of real remote definitions.
  // The two lead pairs are often stretched like 0 bits (1,-7): L reads either form.
  {"PaceMSS", 630, kMsbFirst, "1,-7|1,-11",
   "<1,-5|1,-7>(L:2),T:1,D:1,F:8,1,^120m", "", "",
   R::kAny, 0, kAnyHz, "T", nullptr, nullptr},
  {"InterVideo RC-201", 300, kLsbFirst, kPulseDistance,
   "10,-5,0:1,F:6,768:10,1,-10m", "", "",
   R::kAny, 0, kAnyHz, "", nullptr, nullptr},
  {"Jerrold", 1, kLsbFirst, "44,-7500|44,-11500",
   "F:5,44,-23.5m", "", "",
   R::kAny, 0, kAnyHz, "", nullptr, nullptr},
  // Some remotes send the start bit B as 0: Misc shows it then.
  {"RECS80-0068", 180, kMsbFirst, "1,-31|1,-47",
   "B:1,T:1,D:3,F:6,1,^138m", "", "",
   R::kAny, 0, kAnyHz, "TB1", nullptr, nullptr},
  {"GI RG", 1000, kMsbFirst, kPulseDistance,
   "5,-3,F:6,S:2,D:8,1,-60", "", "",
   R::kAny, 0, kAnyHz, "", nullptr, nullptr},
  // Four parity bits W, X, Y, Z (C0 to C3 of the protocol's description).
  {"G.I.4DTV", 992, kLsbFirst, kPulseDistance,
   "5,-2,F:6,D:2,W:1,X:1,Y:1,Z:1,1,-60"
   "{W=D:1:2+#(F&25)+#(D&1),X=D:1:2+#(F&43)+#(D&3),Y=D:1:2+#(F&22)+#(D&3),"
   "Z=D:1:2+#(F&44)+#(D&2)}", "", "",
   R::kAny, 0, kAnyHz, "", nullptr, nullptr},
  {"Nokia12", 1e6 / 36000, kMsbFirst, "6,-10|6,-16|6,-22|6,-28",
   "15,-10,D:4,F:8,6,^100m", "", "",
   R::kAny, 0, kAnyHz, "", nullptr, nullptr},
  {"Nokia", 1e6 / 36000, kMsbFirst, "6,-10|6,-16|6,-22|6,-28",
   "15,-10,D:8,S:8,F:8,6,^100m", "", "",
   R::kAny, 0, kAnyHz, "", nullptr, nullptr},
  {"GXB", 520, kMsbFirst, "1,-3|3,-1",
   "1,-1,D:4,F:8,P:1,1,^100m{P=1-#(F)}", "", "",
   R::kAny, 0, kAnyHz, "", nullptr, nullptr},
  {"NRC16", 500, kLsbFirst, "-1,1|1,-1",
   "1,-5,1:1,F:8,D:7,-110m", "", "1,-5,1:1,254:8,127:7,-15m",
   R::kAny, 0, kAnyHz, "", nrc16Check, nullptr},
  // RC5's coding with 15 bits; D's sixth bit is sent inverted as the 2nd start bit, and a D that
  // uses it is StreamZap's.
  {"RC5-7F", 889, kMsbFirst, "1,-1|-1,1",
   "1,~D:1:5,T:1,D:5,F:7,^114m[D:0..31]", "", "",
   R::kAny, 0, kAnyHz, "T", nullptr, nullptr},
  // The same 15 bits as D:6,F:6 with F's seventh bit in the 2nd start bit: the codes RC5-7F
  // leaves, those whose 2nd start bit is 0 (F from 64).
  {"StreamZap", 889, kMsbFirst, "1,-1|-1,1",
   "1,~F:1:6,T:1,D:6,F:6,^114m[F:64..127]", "", "",
   R::kAny, 0, kAnyHz, "T", nullptr, nullptr},
  // RC6 mode 6 with 24 data bits.
  {"Replay", 444, kMsbFirst, kRc6Coding,
   "6,-2,1:1,6:3,<-2,2|2,-2>(T:1),D:8,S:8,F:8,-100m", "", "",
   R::kAny, 0, kAnyHz, "T", nullptr, nullptr},
  // Pulse width, twelve bits sent twice and again while held. Fans send the copies 6.5 to 8 ms
  // apart rather than the 34 ms (80 units) of the protocol's description: the lead-out is
  // taken as 16 units, so that both read (a longer one always does).
  {"F12", 422, kLsbFirst, "1,-3|3,-1",
   "D:3,S:1,F:8,-16", "", "",
   R::kAny, 0, kAnyHz, "", nullptr, nullptr},
  // One level a bit: a 0 a space of one unit, a 1 a mark; equal levels merge into runs.
  {"PCTV", 832, kLsbFirst, "-1|1",
   "2,-8,1,D:8,F:8,2,-100m", "", "",
   R::kAny, 0, kAnyHz, "", nullptr, nullptr},
  // Two bits a symbol, one mark in one of four slots (1000, 0100, 0010, 0001); equal levels
  // merge. The same at 56.3 kHz is Sejin-1-56; without carrier the framing reads as the 38 kHz
  // row.
  {"Sejin-1-56", 310, kMsbFirst | kNeedsCarrier, kSejinCoding,
   kSejinFrame, "", "",
   R::kAny, kSejin56MinHz, kAnyHz, "E0", nullptr, nullptr},
  {"Sejin-1-38", 310, kMsbFirst, kSejinCoding,
   kSejinFrame, "", "",
   R::kAny, 0, kAnyHz, "E0", nullptr, nullptr},
  // RC6 of any mode M with 28 data bits.
  {"RC6-M-28", 444, kMsbFirst, kRc6Coding,
   "6,-2,1:1,M:3,<-2,2|2,-2>(T:1),D:8,S:12,F:8,-100m", "", "",
   R::kAny, 0, kAnyHz, "MT", nullptr, nullptr},
  // Two bits a symbol, each six units with one or two marks; T toggles.
  {"Grundig16", 578, kMsbFirst, "-4,2|-3,1,-1,1|-2,1,-2,1|-1,1,-3,1",
   "806u,-2960u,1346u,T:1,F:8,D:7,-100", "", "",
   R::kAny, 0, kAnyHz, "T", nullptr, nullptr},
  // Dgtec's frame with D's nibble and its complement, its repeat frames F alone. A remote sends
  // at least one repeat frame: a first frame alone is Dgtec's.
  {"Kathrein", 540, kLsbFirst, kPulseDistance,
   "16,-8,D:4,~D:4,F:8,~F:8,1,^105m", "16,-8,F:8,1,^105m", "",
   R::kWithRepeatFrame, 0, kAnyHz, "", nullptr, nullptr},
  // The data frames follow one 1,-11 lead-in and end in the same pair; a code may hold the data
  // frames alone, read where two follow each other.
  {"Dishplayer", 535, kMsbFirst | kRepeatMayStart, "1,-5|1,-3",
   "1,-11,F:6,S:5,D:2,1,-11", "F:6,S:5,D:2,1,-11", "",
   R::kAny, 0, kAnyHz, "", nullptr, nullptr},
  // Bi-phase of unequal halves, the frame sent three times: R (S of the protocol's description,
  // no sub-device) is 0 in the first copy and 1 in the others, and C adds up F's two parts and
  // 8 R. R is read as it comes, so that one frame template reads every copy (C checks it).
  {"Solidtek16", 1, kLsbFirst, "-624,468|468,-624",
   "1820,-590,0:1,D:4,F:7,R:1,C:4,1:1,-143m{C=F:4+F:3:4+8*R}", "", "",
   R::kAny, 0, kAnyHz, "", nullptr, nullptr},
  // Every mark 200 µs; a bit is told by its space and the bit before it: the same bit again 2
  // units, a 1 after a 0 3 units, a 0 after a 1 one unit. The coding's symbols assign the spaces
  // the next bit sends (the values before the first bit in braces). The carrier is 455 kHz;
  // stored codes often claim 38 kHz.
  {"B&O", 3125, kMsbFirst, "200u,-zeroGap,zeroGap=2,oneGap=3|200u,-oneGap,zeroGap=1,oneGap=2"
   "{zeroGap=1,oneGap=3}",
   "200u,-1,200u,-1,200u,-5,D:9,F:8,200u,-4,200u,-100m", "", "",
   R::kAny, 0, kAnyHz, "", nullptr, nullptr},
  // NEC1's frame without S: only a whole frame of 24 data bits and its lead-out.
  {"Dgtec", 560, kLsbFirst, kPulseDistance,
   "16,-8,D:8,F:8,~F:8,1,^108m", kNecDitto, "",
   R::kAny, 0, kAnyHz, "", nullptr, nullptr},
};
// clang-format on

}  // namespace

const ProtocolRow* protocolRows(int* count) {
  *count = static_cast<int>(sizeof(kRows) / sizeof(kRows[0]));
  return kRows;
}

}  // namespace burstlex
