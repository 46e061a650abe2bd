// Compiles the protocol table's rows once, on first use: each row's coding and frames parsed
// into templates, the gap a signal's first frame needs, the capture habits the frames allow and
// the rows that rival each other. The table itself (protocol_table.cpp) stays data.
#include "burstlex/protocol_compile.h"

#include <algorithm>
#include <memory>

#include "burstlex/coding_states.h"
#include "burstlex/protocol_habits.h"
#include "burstlex/timing.h"

namespace burstlex {

namespace {

// Cap on the gap demanded before a signal's first frame: long lead-outs are often cut.
constexpr double kMaxGapBeforeUs = 20000;
// The gap before a frame is clearly longer than any data space, jittered as it may be.
constexpr double kGapOverSpace = 1.3;

bool compileFrame(const ProtocolRow& row, const Coding& coding, const char* text,
                  FrameTemplate* frame) {
  return parseFrame(text, coding, row.unit_us, hasFlag(row, kMsbFirst), frame);
}

// The row's coding; for a coding of states (coding_states.h) its first state's, and the states.
bool readRowCoding(const ProtocolRow& row, Coding* coding,
                   std::shared_ptr<const CodingStates>* states) {
  if (!hasCodingStates(row.coding)) return parseCoding(row.coding, row.unit_us, coding);
  // Not make_shared: its type tag is a global of every binary that uses it, and a test program
  // that holds the library both linked in and loaded trips AddressSanitizer's one-definition check.
  std::shared_ptr<CodingStates> parsed(new CodingStates());
  if (!parseCodingStates(row.coding, row.unit_us, parsed.get())) return false;
  *coding = parsed->coding[0];
  *states = parsed;
  return true;
}

// Compiles the row into a protocol as constructed, not reset again.
bool compileFresh(const ProtocolRow& row, Protocol* out) {
  out->row = &row;
  Coding coding;  // read once for all frames of the row
  std::shared_ptr<const CodingStates> states;
  if (!readRowCoding(row, &coding, &states)) return false;
  if (!compileFrame(row, coding, row.frame, &out->frame)) return false;
  out->has_repeat = row.repeat[0] != '\0';
  out->has_wrapper = row.wrapper[0] != '\0';
  if (out->has_repeat && !compileFrame(row, coding, row.repeat, &out->repeat)) return false;
  if (out->has_wrapper && !compileFrame(row, coding, row.wrapper, &out->wrapper)) return false;
  if (states != nullptr) {
    out->coding_states = states;
    for (FrameTemplate* frame : {&out->frame, &out->repeat, &out->wrapper}) {
      frame->states = states.get();
      frame->linear_charge = -1;  // read symbol by symbol, by the search
    }
  }
  const double gap = std::max(shortestLeadOut(out->frame) * kLeadOutShare,
                              out->frame.longest_symbol_space_us * kGapOverSpace);
  out->min_gap_us = std::min(gap, kMaxGapBeforeUs);
  compileHabits(row, out);
  return true;
}

}  // namespace

bool compileProtocol(const ProtocolRow& row, Protocol* out) {
  *out = Protocol{};
  return compileFresh(row, out);
}

const std::vector<Protocol>& protocols() {
  static const std::vector<Protocol> compiled = [] {
    std::vector<Protocol> list;
    int count = 0;
    const ProtocolRow* rows = protocolRows(&count);
    list.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
      // Compiled in place: a protocol is some 16 KB of frames, not to be copied about.
      list.emplace_back();
      if (!compileFresh(rows[i], &list.back())) list.pop_back();
    }
    findRivals(&list);
    return list;
  }();
  return compiled;
}

}  // namespace burstlex
