// Learned codes (types 0x0000 and 0x0001): carrier and bursts to the decoder,
// one row per decode.
#ifndef LEARNED_LEARNED_CODE_H_
#define LEARNED_LEARNED_CODE_H_

#include <cstdint>

#include "image/image.h"
#include "learned/decode_memo.h"
#include "learned/decoder_contract.h"
#include "report/report_row.h"

// The header words of a learned code's record and where its burst words begin.
struct LearnedCode {
  uint16_t type;  // 0x0000 with carrier, 0x0001 without
  uint16_t carrier;
  uint16_t once;
  uint16_t repeat;
  uint32_t data;  // image offset of the first burst word
};

// Hands the code's bursts to the decoder and writes one row per decode,
// at most twenty, with Freq, Once and Rept set for those rows only, and answers
// whether it wrote any. A code with carrier word 0 or fewer than four pairs, or
// one that nothing decodes, gets no row here and leaves Protocol unset; so does
// every code when there is no decoder. After a decode, Protocol holds the last
// decode's protocol. With a
// memo, a record decoded before gets the rows of its decodes kept there and is
// not handed to the decoder again; null: every code is decoded anew.
bool decodeLearnedCode(const ConfigImage& image, BurstlexEntry decoder, DecodeMemo* memo,
                       const LearnedCode& code, Report& report);

#endif  // LEARNED_LEARNED_CODE_H_
