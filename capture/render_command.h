// burstlex --render: a protocol's code made from its fields, through the library's render
// entry point (the same table rows that decoding reads).
#ifndef CAPTURE_RENDER_COMMAND_H_
#define CAPTURE_RENDER_COMMAND_H_

#include <string>

#include "capture/command_options.h"

// The code's lines: the hex form, then its durations in µs ("+9024 -4512 ..."), the once part
// before the repeat part; in JSON one object with remtab's keys Protocol, code, frequency,
// once and repeat. False, with the reason in `error`, for fields that do not read or that
// the protocol cannot send.
bool renderCode(const CommandOptions& options, std::string* out, std::string* error);

#endif  // CAPTURE_RENDER_COMMAND_H_
