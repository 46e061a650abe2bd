// Checks that no IRP definition states (a field that must differ from another), and the EFC
// numbering of the protocols that have one.
#ifndef BURSTLEX_CHECKS_H_
#define BURSTLEX_CHECKS_H_

#include <cstdint>

#include "burstlex/fields.h"

namespace burstlex {

bool necF16Check(const Fields& f);     // E is not ~F (else the frame is plain NEC)
bool nrc17Check(const Fields& f);      // a data frame is not the start/end frame
bool blaupunktCheck(const Fields& f);  // likewise: not ten 1 bits
bool nrc16Check(const Fields& f);      // likewise: not 254 and 127

int32_t necHex(const Fields& f);     // reverseByte(255 - F)
int32_t recs80Hex(const Fields& f);  // 4 * (63 - F)

}  // namespace burstlex

#endif  // BURSTLEX_CHECKS_H_
