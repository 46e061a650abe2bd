// The texts of a generic reading: its protocol name and its description in IRP notation.
#ifndef BURSTLEX_ANALYZER_IRP_H_
#define BURSTLEX_ANALYZER_IRP_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace burstlex {

// The bit codings the analyzer tells apart.
enum class BitCoding {
  kPulseDistance,  // one mark length, two space lengths: "PD"
  kPulseWidth,     // two mark lengths: "PW"
  kBiphase,        // Manchester, half-bits of one length: "BP"
  kPosition4,      // one mark length, four space lengths, two bits a symbol: "PP4-"
  kPosition16,     // one mark length, sixteen space lengths, four bits a symbol: "PP16-"
  kRuns,           // a level a bit: each mark or space one to four bits of one length: "NRZ"
};

// What was measured, in µs; a zero lead-in mark means none.
struct MeasuredShape {
  BitCoding coding = BitCoding::kPulseDistance;
  int32_t frequency_hz = 0;
  double unit = 0;
  std::vector<double> symbols;  // per symbol a mark and a space (bi-phase: the zero symbol)
  double lead_mark = 0;
  double lead_space = 0;
  double closing_mark = 0;   // 0 where the last data mark ends the frame
  double trailer_space = 0;  // a space and a mark after the data; 0 for none
  double trailer_mark = 0;
  double lead_out = 0;
  bool lead_out_lost = false;        // no copy shows a lead-out: lead_out is the 100 ms given then
  bool space_first = false;          // each symbol a space then a mark, after a lead-in mark
  std::vector<double> repeat_frame;  // a different repeat frame (a ditto): mark, space, ...
  std::vector<uint8_t> bits;         // in transmission order
};

// "?" followed by the coding and the number of data bits: "?PD32", "?PW27", "?BP13",
// "?PP4-32", "?PP16-64", "?NRZ39".
std::string readingName(const MeasuredShape& shape);

// The same written into `out`, of `room` bytes, cut to fit and ended by '\0'.
void writeReadingName(const MeasuredShape& shape, char* out, size_t room);

// The IRP form, at most 127 characters: carrier, unit and msb order, the bit coding in units,
// the frame with the data as field D (then the closing mark and a trailer), the repeat, and
// D's value:
// "{38k,550,msb}<1,-1|1,-3>(15,-8,D:32,1,-50m)+{D=0x20DF10EF}", every number on a coarse grid.
std::string readingIrp(const MeasuredShape& shape);

// The same written into `out`, of `room` bytes (128 hold it whole), ended by '\0'.
void writeReadingIrp(const MeasuredShape& shape, char* out, size_t room);

// The shape as its IRP form re-creates it: every duration the number the text writes, in µs,
// the bits as measured. Its IRP form is the shape's own.
MeasuredShape griddedShape(const MeasuredShape& shape);

}  // namespace burstlex

#endif  // BURSTLEX_ANALYZER_IRP_H_
