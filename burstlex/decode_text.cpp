// Values and texts of a decode; all text goes through snprintf into 128-byte buffers.
#include "burstlex/decode_text.h"

#include <cstdio>
#include <cstring>

namespace burstlex {

namespace {

bool sends(const Protocol& p, char letter) {
  return (p.frame.letters & (1u << (letter - 'A'))) != 0;
}

int32_t reported(const Signal& s, char letter) {
  if (!sends(*s.protocol, letter)) return -1;
  return static_cast<int32_t>(fieldValue(s.fields, letter));
}

void append(char* text, const char* separator, const char* item) {
  const size_t used = std::strlen(text);
  if (used >= kTextBytes - 1) return;
  std::snprintf(text + used, kTextBytes - used, "%s%s", used > 0 ? separator : "", item);
}

void writeMisc(const Signal& s, char* misc) {
  misc[0] = '\0';
  for (const char* letter = s.protocol->row->misc; *letter != '\0'; ++letter) {
    char item[24];
    std::snprintf(item, sizeof item, "%c=%u", *letter, fieldValue(s.fields, *letter));
    append(misc, " ", item);
  }
}

void writeError(const Signal& s, char* error) {
  error[0] = '\0';
  if (s.lead_out_missing) append(error, "; ", "lead-out missing");
  if (s.unequal_repeat) append(error, "; ", "unequal repeat frame");
}

}  // namespace

void describeSignal(const Signal& signal, DecodeValues* out) {
  *out = DecodeValues{};
  const ProtocolRow& row = *signal.protocol->row;
  std::snprintf(out->protocol, kTextBytes, "%s", row.name);
  out->device = reported(signal, 'D');
  out->subdevice = reported(signal, 'S');
  out->obc = reported(signal, 'F');
  if (row.nec_subdevice && out->device + out->subdevice == 255) out->subdevice = -1;
  if (row.hex != nullptr) out->hex[0] = row.hex(signal.fields);
  writeMisc(signal, out->misc);
  writeError(signal, out->error);
}

}  // namespace burstlex
