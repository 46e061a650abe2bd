// One decode row: protocol, numbers, EFC list, Misc and Decode texts.
#include "learned/decode_row.h"

#include "report/function_code.h"

namespace {

// A negative number is one the decoder did not report: its column stays empty.
void setNumber(Report& report, Column column, int32_t value) {
  if (value >= 0) setSlotNumber(report, column, value);
}

// EFC: the EFC numbers of the hex values up to the first negative one; unset without any.
void setEfc(Report& report, const int32_t (&hex)[4]) {
  int numbers[4];
  size_t count = 0;
  while (count < 4 && hex[count] >= 0) {
    numbers[count] = efc(hex[count]);
    ++count;
  }
  if (count > 0) appendEfcText(openSlot(report, EFC), numbers, count);
}

void setMisc(Report& report, const DecodeResult& decode) {
  if (decode.error[0] != '\0') {
    setSlotf(report, Misc, "%s {%s}", decode.misc, decode.error);
  } else if (decode.misc[0] != '\0') {
    setSlot(report, Misc, decode.misc);
  }
}

// The decoder's own context words: the first pair of the decode's signal and the pairs it
// spans.
void setDecode(Report& report, const DecodeResult& decode) {
  std::string& text = openSlot(report, Decode);  // "%d_%u"
  appendDecimal(text, decode.context[0]);
  text.push_back('_');
  appendDecimal(text, pairsSpanned(decode));
}

}  // namespace

void writeDecodeRow(Report& report, const DecodeResult& decode, bool several) {
  setSlot(report, Protocol, decode.protocol);
  setNumber(report, Device, decode.device);
  setNumber(report, SubDev, decode.subdevice);
  setNumber(report, OBC, decode.obc);
  setEfc(report, decode.hex);
  setMisc(report, decode);
  if (several) setDecode(report, decode);
  writeRow(report);
}
