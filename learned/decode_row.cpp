// One decode row: protocol, numbers, EFC list, Misc and Decode texts.
#include "learned/decode_row.h"

#include <vector>

#include "ircode/function_code.h"

namespace {

// A negative number is one the decoder did not report: its column stays empty.
void setNumber(Report& report, Column column, int32_t value) {
  if (value >= 0) setSlotNumber(report, column, value);
}

// The EFC numbers of the hex values up to the first negative one.
std::vector<int> efcNumbers(const int32_t (&hex)[4]) {
  std::vector<int> numbers;
  if (hex[0] >= 0) numbers.reserve(4);  // most decodes with a value have several
  for (const int32_t value : hex) {
    if (value < 0) break;
    numbers.push_back(efc(value));
  }
  return numbers;
}

void setMisc(Report& report, const DecodeResult& decode) {
  if (decode.error[0] != '\0') {
    setSlotf(report, Misc, "%s {%s}", decode.misc, decode.error);
  } else if (decode.misc[0] != '\0') {
    setSlot(report, Misc, decode.misc);
  }
}

// The decoder's own context words: the first as it stands, the second's upper
// half (taken unsigned) plus 5.
void setDecode(Report& report, const DecodeResult& decode) {
  const uint32_t upper = static_cast<uint32_t>(decode.context[1]) >> 16;
  setSlotNumber(report, Decode, decode.context[0]);  // "%d_%u"
  std::string& text = report.row.slots[Decode].text;
  text.push_back('_');
  appendDecimal(text, uint32_t{upper + 5});
}

}  // namespace

void writeDecodeRow(Report& report, const DecodeResult& decode, bool several) {
  setSlot(report, Protocol, decode.protocol);
  setNumber(report, Device, decode.device);
  setNumber(report, SubDev, decode.subdevice);
  setNumber(report, OBC, decode.obc);
  const std::vector<int> numbers = efcNumbers(decode.hex);
  if (!numbers.empty()) setSlot(report, EFC, efcText(numbers));
  setMisc(report, decode);
  if (several) setDecode(report, decode);
  writeRow(report);
}
