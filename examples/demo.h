// The demo configuration: a small living-room setup that shows every kind of
// row the report can hold.
#ifndef EXAMPLES_DEMO_H_
#define EXAMPLES_DEMO_H_

#include "testing/image_builder.h"

BuiltImage buildDemo();

#endif  // EXAMPLES_DEMO_H_
