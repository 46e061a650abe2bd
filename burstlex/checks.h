// Check bytes and EFC numbering of the protocols that carry them.
#ifndef BURSTLEX_CHECKS_H_
#define BURSTLEX_CHECKS_H_

#include <cstdint>

#include "burstlex/fields.h"

namespace burstlex {

bool necF16Check(const Fields& f);      // E is not ~F (else the frame is plain NEC)
bool panasonicCheck(const Fields& f);   // C = D^S^F
bool panasonic2Check(const Fields& f);  // C = D^S^X^F
bool denonKCheck(const Fields& f);      // C = (D*16)^S^(F*16)^(F:8:4), 8 bits
bool giCableCheck(const Fields& f);     // C = -(D + F:4 + F:4:4), 4 bits
bool directvCheck(const Fields& f);     // C = 7*F:2:6 + 5*F:2:4 + 3*F:2:2 + F:2, 4 bits
bool nrc17Check(const Fields& f);       // a data frame is not the start/end frame
bool kaseikyoCheck(const Fields& f);    // X = M:4^M:4:4^N:4^N:4:4, G = (X + 16*D)^S^F
bool xmpCheck(const Fields& f);         // each half's nibbles add up to 0 modulo 16

int32_t necHex(const Fields& f);     // reverseByte(255 - F)
int32_t recs80Hex(const Fields& f);  // 4 * (63 - F)

}  // namespace burstlex

#endif  // BURSTLEX_CHECKS_H_
