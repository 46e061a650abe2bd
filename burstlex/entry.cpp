// The exported entry point: each call reports the next of the code's signals, or, where no
// protocol of the table reads one, the next of the analyzer's readings (both found once per
// code, see signal_cache.h). The lower 16 bits of context[1] count the decodes already reported.
#include "burstlex/analyzer_shapes.h"
#include "burstlex/burstlex.h"
#include "burstlex/decode_text.h"
#include "burstlex/signal_cache.h"

namespace {

constexpr int kMaxPairs = 1 << 20;  // beyond any learned code; keeps index arithmetic safe

bool validCall(const int32_t* context, const int32_t* durations, int32_t once, int32_t repeat) {
  if (context == nullptr || durations == nullptr) return false;
  if (once < 0 || repeat < 0 || once > kMaxPairs || repeat > kMaxPairs) return false;
  return once + repeat > 0;
}

}  // namespace

extern "C" int Burstlex(int32_t* context, const int32_t* durations, int32_t frequency_hz,
                        int32_t once_pairs, int32_t repeat_pairs, char* protocol, int32_t* device,
                        int32_t* subdevice, int32_t* obc, int32_t* hex, char* misc, char* error) {
  if (protocol == nullptr) return 0;
  protocol[0] = '\0';
  if (!validCall(context, durations, once_pairs, repeat_pairs)) return 0;
  const uint32_t reported = static_cast<uint32_t>(context[1]) & 0xFFFFu;
  if (reported >= burstlex::kMaxSignals) return 0;

  const burstlex::BurstStream stream{durations, once_pairs, repeat_pairs, frequency_hz};
  int count = 0;
  const burstlex::Signal* signals = burstlex::signalsOf(stream, &count);
  burstlex::DecodeValues values;
  int start_pair = 0;
  int end_pair = 0;
  if (count == 0) {
    // No protocol of the table reads anything in the code: the analyzer's generic readings.
    const burstlex::Reading* readings = burstlex::readingsOf(stream, &count);
    if (count <= static_cast<int>(reported)) return 0;
    const burstlex::Reading& reading = readings[reported];
    burstlex::readingValues(reading, &values);
    start_pair = reading.start_pair;
    end_pair = reading.end_pair;
  } else {
    if (count <= static_cast<int>(reported)) return 0;
    const burstlex::Signal& signal = signals[reported];
    burstlex::describeSignal(signal, &values);
    start_pair = signal.start_pair;
    end_pair = signal.end_pair;
  }
  burstlex::copyText(protocol, values.protocol);
  if (misc != nullptr) burstlex::copyText(misc, values.misc);
  if (error != nullptr) burstlex::copyText(error, values.error);
  if (device != nullptr) *device = values.device;
  if (subdevice != nullptr) *subdevice = values.subdevice;
  if (obc != nullptr) *obc = values.obc;
  if (hex != nullptr) {
    for (int i = 0; i < 4; ++i) hex[i] = values.hex[i];
  }
  context[0] = start_pair;
  context[1] = BurstlexPackSpan(static_cast<uint32_t>(end_pair - start_pair), reported + 1);
  return 1;
}

extern "C" void BurstlexForgetShapes(void) {
  burstlex::runShapes().shapes.clear();
}
