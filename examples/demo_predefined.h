// The demo's predefined codes: one button per rule of the predefined IR code
// types, so that the demo report shows each kind of row they give.
#ifndef EXAMPLES_DEMO_PREDEFINED_H_
#define EXAMPLES_DEMO_PREDEFINED_H_

#include "testing/image_builder.h"

// Adds a panel "Predefined" to `device` whose buttons hold codes that give
// RC5, RC5x, RC6, NEC1, NEC2, Pioneer (two rows), Thomson, RECS80, a generic
// 7000 row and udb- rows.
void addPredefinedCodes(ImageBuilder& b, int device);

#endif  // EXAMPLES_DEMO_PREDEFINED_H_
