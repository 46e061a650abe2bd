// Values and texts of a decode; all text goes into 128-byte buffers, through snprintf where
// it is formatted.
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

}  // namespace

void copyText(char* to, const char* from) {
  const size_t most = kTextBytes - 1;
  const void* end = std::memchr(from, '\0', most);
  const size_t size =
      end == nullptr ? most : static_cast<size_t>(static_cast<const char*>(end) - from);
  std::memmove(to, from, size);
  to[size] = '\0';
}

namespace {

void append(char* text, const char* separator, const char* item) {
  const size_t used = std::strlen(text);
  if (used >= kTextBytes - 1) return;
  std::snprintf(text + used, kTextBytes - used, "%s%s", used > 0 ? separator : "", item);
}

// A misc text with {L} in it is a template: each {L} becomes field L in two hex digits
// ("M=0x{M}{N}"). Otherwise each letter is shown as "L=value", separated by blanks.
void writeMiscTemplate(const Signal& s, const char* text, char* misc) {
  size_t used = 0;
  for (const char* p = text; *p != '\0' && used + 1 < kTextBytes; ++p) {
    if (p[0] == '{' && isFieldLetter(p[1]) && p[2] == '}') {
      std::snprintf(misc + used, kTextBytes - used, "%02X", fieldValue(s.fields, p[1]) & 0xFFu);
      used = std::strlen(misc);
      p += 2;
    } else {
      misc[used++] = *p;
      misc[used] = '\0';
    }
  }
}

void writeMisc(const Signal& s, char* misc) {
  misc[0] = '\0';
  const char* text = s.protocol->row->misc;
  if (std::strchr(text, '{') != nullptr) {
    writeMiscTemplate(s, text, misc);
    return;
  }
  for (const char* letter = text; *letter != '\0'; ++letter) {
    if (!isFieldLetter(*letter)) continue;
    const uint32_t value = fieldValue(s.fields, *letter);
    // A digit after the letter is the value it nearly always has: shown only where it differs.
    const bool usual =
        letter[1] >= '0' && letter[1] <= '9' && value == static_cast<uint32_t>(letter[1] - '0');
    if (usual) continue;
    char item[24];
    std::snprintf(item, sizeof item, "%c=%u", *letter, value);
    append(misc, " ", item);
  }
  if (s.half == 1) append(misc, " ", "first half");
  if (s.half == 2) append(misc, " ", "second half");
  if (s.no_lead_in) append(misc, " ", "no lead-in");
}

void writeError(const Signal& s, char* error) {
  error[0] = '\0';
  if (s.lead_out_missing) append(error, "; ", "lead-out missing");
  if (s.unequal_repeat) append(error, "; ", "unequal repeat frame");
  if (s.last_bit_unknown) append(error, "; ", "last bit unknown");
}

}  // namespace

void describeSignal(const Signal& signal, DecodeValues* out) {
  *out = DecodeValues{};
  const ProtocolRow& row = *signal.protocol->row;
  copyText(out->protocol, row.name);
  out->device = reported(signal, 'D');
  out->subdevice = reported(signal, 'S');
  out->obc = reported(signal, 'F');
  if (hasFlag(row, kNecSubdevice) && out->device + out->subdevice == 255) out->subdevice = -1;
  if (hasFlag(row, kSubdeviceNot15) && out->subdevice == 15) out->subdevice = -1;
  if (row.hex != nullptr) out->hex[0] = row.hex(signal.fields);
  writeMisc(signal, out->misc);
  writeError(signal, out->error);
}

}  // namespace burstlex
