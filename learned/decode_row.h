// The report row of one decode that the decoder library reported.
#ifndef LEARNED_DECODE_ROW_H_
#define LEARNED_DECODE_ROW_H_

#include "learned/decoder_contract.h"
#include "report/report_row.h"

// Sets Protocol and the per-row slots that `decode` reports, then writes the
// row. `several`: the code had more than one decode, so the row shows the
// decode's context in Decode. Protocol stays set afterwards (a copy).
void writeDecodeRow(Report& report, const DecodeResult& decode, bool several);

#endif  // LEARNED_DECODE_ROW_H_
