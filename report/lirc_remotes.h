// The LIRC form: a lircd.conf of raw codes. Each device becomes a remote
// ("begin remote" ... "end remote") named after the device, LIRC-safe and
// unique, with "flags RAW_CODES", its carrier as "frequency" and one "name"
// per code in "begin raw_codes": the key or button name (an action of a macro
// as name_1, name_2, ... by its place in the list), unique within the remote,
// and the durations in µs of one press (see pressOf) without its final space,
// which the remote's "gap" holds (the longest of its codes). Learned carriers
// of one device differ by a few percent: a device is one remote where its
// carriers lie within 5% of their median, which is the remote's frequency;
// codes further off go into a further remote of the device, named with its
// frequency ("TV_36000Hz", or "TV_no_carrier" for codes sent without one). A
// code that is not playable is left out, and a comment line before the
// device's remotes says why.
#ifndef REPORT_LIRC_REMOTES_H_
#define REPORT_LIRC_REMOTES_H_

#include <cstdint>
#include <vector>

#include "report/report_sink.h"
#include "report/row_writer.h"

// Writes the remotes of every code gathered.
void writeLircRemotes(const RowWriter& writer, ReportSink& sink);

// The carrier groups of a device's codes by their carriers (0: none), the
// largest first, then in the order they came: each the indexes of its codes
// and its frequency, the median of their carriers.
struct CarrierGroup {
  int32_t frequencyHz = 0;
  std::vector<size_t> members;
};
std::vector<CarrierGroup> carrierGroups(const std::vector<int32_t>& carriers);

#endif  // REPORT_LIRC_REMOTES_H_
