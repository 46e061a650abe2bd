// What a predefined-code rule reads: the image, the record's pair count, the
// position of its first data word (the type and carrier words lie 8 and 6
// bytes before it), and the decoder library's render entry point, through
// which a rule whose protocol the library holds gives the code its learned form.
#ifndef IRCODE_PREDEFINED_CODE_H_
#define IRCODE_PREDEFINED_CODE_H_

#include <cstdint>
#include <initializer_list>

#include "image/image.h"
#include "learned/decoder_contract.h"
#include "learned/rendered_code.h"
#include "report/report_row.h"

struct PredefinedCode {
  const ConfigImage& image;
  uint32_t pairs;                        // once + repeat count
  uint32_t data;                         // image offset of the first data word
  BurstlexRenderEntry render = nullptr;  // null: no rendered form is wanted or can be made
};

// The carrier word of the record.
inline uint16_t carrierWordOf(const PredefinedCode& code) {
  return be16At(code.image, code.data - 6);
}

// Gives the row's IR code record the learned form of `protocol` with the
// fields of each frame, one after the other, at the carrier `wantedHz` where
// the protocol takes it. The record keeps no learned form when any frame does
// not render (a field the protocol cannot carry).
void setRenderedForm(const PredefinedCode& code, const char* protocol,
                     std::initializer_list<FrameFields> frames, int32_t wantedHz, Report& report);

#endif  // IRCODE_PREDEFINED_CODE_H_
