// Decoder speed: a typical learned code (one NEC1 frame and a ditto), one code of each protocol
// the encoder knows, the largest code a record can hold (4092 durations), and the cost over
// code length. Each iteration makes
// every call the tool makes for the code: until the first empty protocol, at most 20.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "burstlex/burstlex.h"
#include "testing/signal_encoder.h"

namespace {

using signal_encoder::EncodeOptions;
using signal_encoder::LearnedCode;

int decodeLikeTheTool(const LearnedCode& code) {
  int32_t context[2] = {0, 0};
  char protocol[128], misc[128], error[128];
  int32_t device, subdevice, obc, hex[4];
  int decodes = 0;
  while (decodes < 20 &&
         Burstlex(context, code.durations.data(), code.frequency_hz, code.once_pairs,
                  code.repeat_pairs, protocol, &device, &subdevice, &obc, hex, misc, error) == 1) {
    ++decodes;
  }
  return decodes;
}

LearnedCode encoded(const char* protocol, signal_encoder::Shape shape) {
  signal_encoder::IrFields f;
  f.device = 4;
  f.subdevice = 7;
  f.function = 18;
  EncodeOptions options;
  options.shape = shape;
  options.distortion.jitter = 0.1;
  options.distortion.skew_us = 100;
  LearnedCode code;
  signal_encoder::encodeLearnedCode(protocol, f, options, &code);
  return code;
}

// A code of `pairs` pairs: NEC2 frames, or random durations.
LearnedCode longCode(int pairs, bool noise) {
  LearnedCode frame = encoded("NEC2", signal_encoder::Shape::kSingleFrame);
  std::vector<double> us;
  uint32_t x = 99;
  while (static_cast<int>(us.size()) < 2 * pairs) {
    if (noise) {
      x = x * 1664525u + 1013904223u;
      us.push_back((us.size() % 2 == 0 ? 1 : -1) * (100.0 + (x >> 8) % 20000));
    } else {
      for (int32_t d : frame.durations) {
        us.push_back((us.size() % 2 == 0 ? 1 : -1) * static_cast<double>(d));
      }
    }
  }
  us.resize(static_cast<size_t>(2 * pairs));
  std::vector<double> once(us.begin(), us.begin() + pairs), repeat(us.begin() + pairs, us.end());
  if (pairs % 2 != 0) {
    once.pop_back();
    repeat.insert(repeat.begin(), us[static_cast<size_t>(pairs - 1)]);
  }
  return signal_encoder::learnedCodeFromDurations(once, repeat, 38400);
}

void BM_Nec1FrameAndDitto(benchmark::State& state) {
  const LearnedCode code = encoded("NEC1", signal_encoder::Shape::kOnceAndRepeat);
  for (auto _ : state) benchmark::DoNotOptimize(decodeLikeTheTool(code));
}
BENCHMARK(BM_Nec1FrameAndDitto);

// One code per protocol, its first frame once and its repeat frame in the repeat part.
void eachProtocol(benchmark::State& state, const std::string& protocol) {
  const LearnedCode code = encoded(protocol.c_str(), signal_encoder::Shape::kOnceAndRepeat);
  for (auto _ : state) benchmark::DoNotOptimize(decodeLikeTheTool(code));
}

void BM_LargestCodeOfFrames(benchmark::State& state) {
  const LearnedCode code = longCode(2046, false);
  for (auto _ : state) benchmark::DoNotOptimize(decodeLikeTheTool(code));
}
BENCHMARK(BM_LargestCodeOfFrames)->Unit(benchmark::kMicrosecond);

void BM_LargestCodeOfNoise(benchmark::State& state) {
  const LearnedCode code = longCode(2046, true);
  for (auto _ : state) benchmark::DoNotOptimize(decodeLikeTheTool(code));
}
BENCHMARK(BM_LargestCodeOfNoise)->Unit(benchmark::kMicrosecond);

void BM_CostOverLength(benchmark::State& state) {
  const LearnedCode code = longCode(static_cast<int>(state.range(0)), state.range(1) != 0);
  for (auto _ : state) benchmark::DoNotOptimize(decodeLikeTheTool(code));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CostOverLength)
    ->ArgsProduct({{64, 256, 1024, 2046}, {0, 1}})
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

// The per-protocol cases are registered here, once the encoder's tables exist.
int main(int argc, char** argv) {
  for (const std::string& protocol : signal_encoder::protocolNames()) {
    benchmark::RegisterBenchmark(("BM_EachProtocol/" + protocol).c_str(), eachProtocol, protocol);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
