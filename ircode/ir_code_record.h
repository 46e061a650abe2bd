// IR code records: validation, dispatch by type word, the hex fallback row.
#ifndef IRCODE_IR_CODE_RECORD_H_
#define IRCODE_IR_CODE_RECORD_H_

#include <cstdint>

#include "image/header.h"
#include "image/image.h"
#include "learned/decode_memo.h"
#include "learned/decoder_contract.h"
#include "report/report_row.h"

// What interpreting an IR code record reads besides the record itself, and the decodes it
// keeps from record to record.
struct IrCodeSource {
  ConfigImage image;
  bool extensionWords = false;           // header flag 0x40000: three more words per record
  BurstlexEntry decoder = nullptr;       // null: learned codes are not decoded
  BurstlexRenderEntry render = nullptr;  // null: predefined codes get no learned form
  DecodeMemo decodes;                    // the learned codes decoded so far
};

// Readies `source` for the records of `image` under `headerFlags`: the image, the record
// layout, and the room of the decode memo (a quarter of the image and some slack).
void beginIrCodes(IrCodeSource& source, const ConfigImage& image, uint32_t headerFlags);

// Reads the record at `record`, sets Function (and UDB), checks its length,
// hands it to the interpreter of its type word, and writes the hex fallback
// row when no interpreter accepted it. Where the report's writer shows the
// code whole, every row of a valid record carries the record's words and its
// learned form (its own timing, or for a predefined code the rendering of its
// protocol). Answers the record's burst pairs when
// it was interpreted (0 for a record whose length does not add up): the work
// the walk weighs against its limit.
uint32_t interpretIrCode(IrCodeSource& source, Report& report, uint32_t record);

#endif  // IRCODE_IR_CODE_RECORD_H_
