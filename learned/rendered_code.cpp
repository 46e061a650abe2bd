// Learned forms: a learned code's bursts in µs, a predefined code through the
// render entry point.
#include "learned/rendered_code.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "learned/burst_timing.h"

namespace {

constexpr int32_t kRenderRoom = 4096;  // durations of one rendered frame and its repeat

}  // namespace

// Every field starts at -1, which marks it as not given, so a field left unset stays distinct from
// a real 0.
FrameFields::FrameFields() {
  for (int32_t& value : values) value = -1;
}

// The letter picks the slot by its distance from 'A', so 'D' is slot 3; it must be an uppercase
// letter.
FrameFields& FrameFields::set(char letter, int32_t value) {
  values[letter - 'A'] = value;
  return *this;
}

// Successive calls join several frames into one timing, once parts and repeat parts each in call
// order. On failure the timing is left as it was.
bool appendRendered(BurstlexRenderEntry render, const char* protocol, const FrameFields& fields,
                    int32_t wantedHz, CodeTiming* timing) {
  if (render == nullptr) return false;
  std::vector<int32_t> durations(kRenderRoom);
  int32_t hz = wantedHz, once = 0, repeat = 0;
  // The counts are pairs, so 1000 once and 1048 repeat pairs just fill the 4096 durations. The
  // 64-bit sum cannot overflow on large counts.
  if (render(protocol, fields.values, &hz, durations.data(), kRenderRoom, &once, &repeat) != 1 ||
      once < 0 || repeat < 0 || 2 * (int64_t{once} + repeat) > kRenderRoom) {
    return false;
  }
  const auto onceEnd = durations.begin() + 2 * once;
  // Only the first frame sets the frequency; this must be tested before the inserts below fill the
  // timing.
  if (timing->once.empty() && timing->repeat.empty()) timing->frequencyHz = hz;
  timing->once.insert(timing->once.end(), durations.begin(), onceEnd);
  timing->repeat.insert(timing->repeat.end(), onceEnd, onceEnd + 2 * repeat);
  return true;
}

bool renderDecode(BurstlexRenderEntry render, const ExportDecode& decode, int32_t wantedHz,
                  CodeTiming* timing) {
  FrameFields fields;
  fields.set('D', decode.device).set('S', decode.subDev).set('F', decode.obc);
  const bool necFamily = decode.protocol.rfind("NEC", 0) == 0 || decode.protocol == "Pioneer";
  // A missing sub-device becomes the device's complement: device 4 gives 251.
  if (necFamily && decode.subDev < 0 && decode.device >= 0 && decode.device <= 255) {
    fields.set('S', 255 - decode.device);
  }
  const size_t e = decode.misc.find("E=");
  if (e != std::string::npos && (e == 0 || decode.misc[e - 1] == ' ')) {
    fields.set('E', static_cast<int32_t>(std::strtol(decode.misc.c_str() + e + 2, nullptr, 10)));
  }
  *timing = CodeTiming();
  return appendRendered(render, decode.protocol.c_str(), fields, wantedHz, timing);
}

int32_t carrierHz(uint16_t carrier) {
  if (carrier == 0) return 0;
  // The cast drops the fraction: 0x006D gives 38.0289 kHz, hence 38028.
  return static_cast<int32_t>(carrierFrequencyKhz(kLearnedWithCarrier, carrierPeriodUs(carrier)) *
                              1000.0);
}

bool learnedTiming(const ConfigImage& image, uint16_t type, uint16_t carrier, uint16_t once,
                   uint16_t repeat, uint32_t data, CodeTiming* timing) {
  // Even a code without carrier needs this word, because its period scales the bursts.
  if (carrier == 0) return false;
  const double period = carrierPeriodUs(carrier);
  timing->frequencyHz = static_cast<int32_t>(carrierFrequencyKhz(type, period) * 1000.0);
  timing->once.resize(2 * size_t{once});
  timing->repeat.resize(2 * size_t{repeat});
  readBurstDurations(image, data, 2 * uint32_t{once}, period, timing->once.data());
  // A pair is two 16-bit words, so four once pairs put the repeat part 16 bytes on.
  readBurstDurations(image, data + 4 * uint32_t{once}, 2 * uint32_t{repeat}, period,
                     timing->repeat.data());
  return true;
}
