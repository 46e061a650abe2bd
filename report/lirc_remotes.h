// The LIRC form: a lircd.conf of raw codes. Every code with a learned form is
// gathered as its rows come by (one code per IR code record, however many rows
// it gives); at the end each device becomes a remote ("begin remote" ...
// "end remote") named after the device, LIRC-safe and unique, with
// "flags RAW_CODES", the device's most common carrier as its "frequency" and
// one "name" per code in "begin raw_codes": the key or button name (an
// action of a macro as name_1, name_2, ... by its place in the list), unique
// within the remote, and the durations in µs of one press: the once part and
// one copy of the repeat part, without the final space. The codes of another
// carrier go into a further remote of the device, named with that frequency
// ("TV_36000Hz", or "TV_no_carrier" for codes sent without one).
#ifndef REPORT_LIRC_REMOTES_H_
#define REPORT_LIRC_REMOTES_H_

#include "report/code_record.h"
#include "report/report_sink.h"
#include "report/row_writer.h"

struct ReportRow;

// Keeps the code of `row` when it has a learned form and is not the record
// of the row before.
void gatherLircCode(RowWriter& writer, const ReportRow& row, const CodeRecord& code);

// Writes the remotes of every code gathered.
void writeLircRemotes(const RowWriter& writer, ReportSink& sink);

#endif  // REPORT_LIRC_REMOTES_H_
