// The exported render entry point: a protocol name and field values in, a learned code out.
#include <cstddef>

#include "burstlex/burstlex.h"
#include "burstlex/protocol_render.h"

namespace {

// One slot for each letter A to Z: the caller's array must hold 26 values, with D at index 3.
constexpr int kFieldLetters = 26;

burstlex::RenderFields readFields(const int32_t* values) {
  burstlex::RenderFields in;
  for (int slot = 0; slot < kFieldLetters; ++slot) {
    // A negative value means not given. Zero is a real value, so the bit in `given` is what tells
    // a field set to 0 from an absent one.
    if (values[slot] < 0) continue;
    in.fields.value[slot] = static_cast<uint32_t>(values[slot]);
    in.given |= 1u << slot;
  }
  return in;
}

}  // namespace

// On entry *frequency_hz holds the wanted carrier, on success the one used. The caller's outputs
// are written only after the last refusal.
extern "C" int BurstlexRender(const char* protocol, const int32_t* fields, int32_t* frequency_hz,
                              int32_t* durations, int32_t capacity, int32_t* once_pairs,
                              int32_t* repeat_pairs) {
  if (protocol == nullptr || fields == nullptr || frequency_hz == nullptr ||
      once_pairs == nullptr || repeat_pairs == nullptr || capacity < 0) {
    return 0;
  }
  const burstlex::Protocol* p = burstlex::protocolNamed(protocol);
  burstlex::RenderedCode code;
  if (p == nullptr || !renderProtocol(*p, readFields(fields), *frequency_hz, &code)) {
    return 0;
  }
  const size_t total = code.once.size() + code.repeat.size();
  // Capacity counts durations, not pairs: NEC1's 34 + 2 pairs need 72. A negative capacity was
  // refused above, or this cast would make it huge.
  if (total > static_cast<size_t>(capacity) || (total > 0 && durations == nullptr)) return 0;
  for (size_t i = 0; i < code.once.size(); ++i) durations[i] = code.once[i];
  for (size_t i = 0; i < code.repeat.size(); ++i) durations[code.once.size() + i] = code.repeat[i];
  *frequency_hz = code.frequency_hz;
  *once_pairs = static_cast<int32_t>(code.once.size() / 2);
  *repeat_pairs = static_cast<int32_t>(code.repeat.size() / 2);
  return 1;
}
