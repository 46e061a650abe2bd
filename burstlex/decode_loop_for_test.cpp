// Test helper: the tool's decode loop over the entry point, with buffers checked for overruns.
#include "burstlex/decode_loop_for_test.h"

#include <cstring>

#include "burstlex/burstlex.h"

namespace burstlex {

namespace {

// Bounds the loop in decodeAll, which would otherwise run on for as long as calls kept returning a
// protocol.
constexpr int kMaxDecodes = 20;
constexpr char kGuard = '\x5A';

// A text buffer of BURSTLEX_TEXT_BYTES followed by guard bytes that must stay untouched.
struct GuardedText {
  char bytes[BURSTLEX_TEXT_BYTES + 32];
  GuardedText() { std::memset(bytes, kGuard, sizeof bytes); }
  // Fails on a changed guard byte or on text with no terminator in its first BURSTLEX_TEXT_BYTES.
  // The fill is nonzero, so bytes never written cannot pass for a terminator.
  bool intact() const {
    for (size_t i = BURSTLEX_TEXT_BYTES; i < sizeof bytes; ++i) {
      if (bytes[i] != kGuard) return false;
    }
    return std::memchr(bytes, '\0', BURSTLEX_TEXT_BYTES) != nullptr;
  }
};

}  // namespace

std::string Decoded::decodeText() const {
  return std::to_string(context[0]) + "_" + std::to_string(BurstlexPairsSpanned(context[1]));
}

// The entry point gets no length, so `durations` must hold two values for each pair counted: 2 *
// (once_pairs + repeat_pairs).
std::vector<Decoded> decodeAll(const std::vector<int32_t>& durations, int32_t frequency_hz,
                               int32_t once_pairs, int32_t repeat_pairs) {
  std::vector<Decoded> out;
  int32_t context[2] = {0, 0};
  for (int attempt = 0; attempt < kMaxDecodes; ++attempt) {
    Decoded d;
    GuardedText protocol, misc, error;
    // Emptied before each call, so a call that writes no protocol ends the loop.
    protocol.bytes[0] = misc.bytes[0] = error.bytes[0] = '\0';
    d.context[0] = context[0];
    d.context[1] = context[1];
    Burstlex(d.context, durations.data(), frequency_hz, once_pairs, repeat_pairs, protocol.bytes,
             &d.device, &d.subdevice, &d.obc, d.hex, misc.bytes, error.bytes);
    // Tested before the end of the loop and before strings are built, so an overrun in a call that
    // finds nothing is reported too, as an entry of its own.
    if (!protocol.intact() || !misc.intact() || !error.intact()) {
      d.protocol = "<buffer overrun>";
      out.push_back(d);
      break;
    }
    if (protocol.bytes[0] == '\0') break;
    d.protocol = protocol.bytes;
    d.misc = misc.bytes;
    d.error = error.bytes;
    context[0] = d.context[0];
    context[1] = d.context[1];
    out.push_back(d);
  }
  return out;
}

std::vector<Decoded> decodeAll(const signal_encoder::LearnedCode& code) {
  return decodeAll(code.durations, code.frequency_hz, code.once_pairs, code.repeat_pairs);
}

// Leaves hex and context uncompared. `want.protocol`, `want.misc` and `want.error` must not be
// null, as they are compared with std::string.
std::string differenceFromOnlyDecode(const std::vector<Decoded>& got, const WantedDecode& want) {
  if (got.size() != 1) return std::to_string(got.size()) + " decodes";
  const Decoded& d = got[0];
  if (d.protocol == want.protocol && d.device == want.device && d.subdevice == want.subdevice &&
      d.obc == want.obc && d.misc == want.misc && d.error == want.error) {
    return "";
  }
  return d.protocol + " " + std::to_string(d.device) + "/" + std::to_string(d.subdevice) + "/" +
         std::to_string(d.obc) + " misc \"" + d.misc + "\" error \"" + d.error + "\"";
}

}  // namespace burstlex
