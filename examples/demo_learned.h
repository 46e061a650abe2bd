// The demo's learned codes: one button per IR protocol, each a button press as
// learning hardware stores it (raw burst timings, a little off), so that the
// demo report shows what the decoder library reads in them.
#ifndef EXAMPLES_DEMO_LEARNED_H_
#define EXAMPLES_DEMO_LEARNED_H_

#include "testing/image_builder.h"

// Adds a panel "Learned" to `device`. Each button's name begins with the
// protocol its code decodes as, followed by the fields it was made from.
void addLearnedCodes(ImageBuilder& b, int device);

// Adds a panel "Generic" to `device`: codes of no protocol the decoder library
// knows (power sockets, a fan, an air conditioner, a lamp, a toy), which it
// reads generically. Each button's name begins with the reading's name.
void addGenericCodes(ImageBuilder& b, int device);

#endif  // EXAMPLES_DEMO_LEARNED_H_
