// A configuration holding every fault that exports once had: a damaged learned
// code (a carrier of 84 Hz and a space of 13 minutes), a code without carrier
// whose final space is 21 s, a Sony12 frame whose lead-out was lost, a code of
// no protocol with a short final space, learned carriers of one device from
// 38,028 to 39,477 Hz, RC5 codes with and without a carrier of their own, and
// keys named "+", "-" and "?". CI loads its LIRC file into lircd.
#ifndef EXAMPLES_EXPORT_FAULTS_H_
#define EXAMPLES_EXPORT_FAULTS_H_

#include "testing/image_builder.h"

BuiltImage buildExportFaults();

#endif  // EXAMPLES_EXPORT_FAULTS_H_
