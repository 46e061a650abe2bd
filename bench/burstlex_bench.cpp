// Decoder speed: typical learned codes (an NEC1 frame and its dittos, RC5, Sony of three
// frames), regular codes of no known protocol (the analyzer's readings), one code of each protocol
// the encoder knows, the largest code a record can hold (4092 durations, frames or noise), and the
// cost over code length. Each iteration makes every call the tool makes for a code: until the first
// empty protocol, at most 20. The decoder keeps the signals of the code it was given last, so the
// iterations alternate between the code and a copy whose last gap is 1 µs longer: each is a
// new code to the decoder, as in a real run.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bench/bench_codes.h"
#include "burstlex/burstlex.h"
#include "testing/irp_row.h"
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

// The timed loop over the code and its copy; the counter shows how many decodes it gives.
void measureDecodes(benchmark::State& state, const LearnedCode& code) {
  LearnedCode copy = code;
  copy.durations.back() += 1;
  const LearnedCode* codes[2] = {&code, &copy};
  int next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(decodeLikeTheTool(*codes[next]));
    next ^= 1;
  }
  state.counters["decodes"] = decodeLikeTheTool(code);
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
  measureDecodes(state, code);
}
BENCHMARK(BM_Nec1FrameAndDitto);

// Once: the frame and three dittos; repeat: two dittos, as learners store a held button.
void BM_Nec1FrameWithDittos(benchmark::State& state) {
  LearnedCode code;
  bench_codes::jitteredCode("NEC1", {4, 7, 18, 0, 0}, signal_encoder::Shape::kManyCopies, 3, &code);
  measureDecodes(state, code);
}
BENCHMARK(BM_Nec1FrameWithDittos);

void BM_Rc5Code(benchmark::State& state) {
  LearnedCode code;
  bench_codes::jitteredCode("RC5", {4, 0, 18, 1, 0}, signal_encoder::Shape::kOnceAndRepeat, 3,
                            &code);
  measureDecodes(state, code);
}
BENCHMARK(BM_Rc5Code);

void BM_SonyThreeFrames(benchmark::State& state) {
  const LearnedCode code = bench_codes::framesInOncePart("Sony12", {4, 0, 18, 0, 0}, 3, 3);
  measureDecodes(state, code);
}
BENCHMARK(BM_SonyThreeFrames);

// 96 bits twice: 196 pairs that no protocol reads.
void BM_UnknownRegularCode(benchmark::State& state) {
  const LearnedCode code = bench_codes::unknownRegularCode(96, 2, 3);
  measureDecodes(state, code);
}
BENCHMARK(BM_UnknownRegularCode)->Unit(benchmark::kMicrosecond);

// Codes of no known protocol, one per coding the analyzer reads, as learners capture them.
struct GenericCase {
  const char* name;
  const char* irp;
  int bits;
  int frames;
  int broken_marks;
  double jitter;  // sixteen space lengths a step apart are read from accurate captures only
};

const GenericCase kGenericCases[] = {
    {"PowerSocketPW27", "{38k,600,msb}<1,-5.7|2.3,-5.7>(D:27,-36m)+", 27, 7, 2, 0.05},
    {"FanPD24", "{38k,400,msb}<1,-1|1,-3>(8,-4,D:24,1,-25m)+", 24, 3, 0, 0.05},
    {"AirConditionerPD200", "{38k,430,msb}<1,-1|1,-3>(8,-4,D:200,1,-20m)+", 200, 2, 1, 0.05},
    {"ToyBP16", "{36k,500,msb}<1,-1|-1,1>(D:16,-30m)+", 16, 4, 0, 0.05},
    {"LampPP4-32", "{38k,300,msb}<1,-2|1,-3|1,-4|1,-5>(D:32,1,-20m)+", 32, 3, 0, 0.05},
    {"PP16-64",
     "{38k,1,msb}<200,-700|200,-850|200,-1000|200,-1150|200,-1300|200,-1450|200,-1600|"
     "200,-1750|200,-1900|200,-2050|200,-2200|200,-2350|200,-2500|200,-2650|200,-2800|"
     "200,-2950>(1600,-4000,D:64,200,-30m)+",
     64, 2, 0, 0.01},
};

LearnedCode genericCode(const GenericCase& g) {
  std::vector<uint8_t> bits;
  uint32_t x = 12345;
  for (int i = 0; i < g.bits; ++i) {
    x = x * 1664525u + 1013904223u;
    bits.push_back(static_cast<uint8_t>(x >> 31));
  }
  irp_row::Capture capture;
  capture.frames = g.frames;
  capture.jitter = g.jitter;
  capture.skew_us = 60;
  capture.broken_marks = g.broken_marks;
  LearnedCode code;
  irp_row::renderIrpRow(g.irp, bits, capture, &code);
  return code;
}

void eachGenericCase(benchmark::State& state, const GenericCase& g) {
  measureDecodes(state, genericCode(g));
}

// The analyzer's cost over code length: copies of one 96-bit frame of no known protocol.
void BM_AnalyzerCostOverLength(benchmark::State& state) {
  const int frames = static_cast<int>(state.range(0));
  const LearnedCode code = bench_codes::unknownRegularCode(96, frames, 3);
  measureDecodes(state, code);
  state.SetComplexityN(code.once_pairs + code.repeat_pairs);
}
BENCHMARK(BM_AnalyzerCostOverLength)
    ->Arg(1)
    ->Arg(4)
    ->Arg(10)
    ->Arg(20)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);

// The same code handed again: what a second caller of the same code pays.
void BM_Nec1SameCodeAgain(benchmark::State& state) {
  LearnedCode code;
  bench_codes::jitteredCode("NEC1", {4, 7, 18, 0, 0}, signal_encoder::Shape::kManyCopies, 3, &code);
  for (auto _ : state) benchmark::DoNotOptimize(decodeLikeTheTool(code));
}
BENCHMARK(BM_Nec1SameCodeAgain);

// One code per protocol, its first frame once and its repeat frame in the repeat part.
void eachProtocol(benchmark::State& state, const std::string& protocol) {
  const LearnedCode code = encoded(protocol.c_str(), signal_encoder::Shape::kOnceAndRepeat);
  measureDecodes(state, code);
}

void BM_LargestCodeOfFrames(benchmark::State& state) {
  const LearnedCode code = longCode(2046, false);
  measureDecodes(state, code);
}
BENCHMARK(BM_LargestCodeOfFrames)->Unit(benchmark::kMicrosecond);

void BM_LargestCodeOfNoise(benchmark::State& state) {
  const LearnedCode code = longCode(2046, true);
  measureDecodes(state, code);
}
BENCHMARK(BM_LargestCodeOfNoise)->Unit(benchmark::kMicrosecond);

void BM_CostOverLength(benchmark::State& state) {
  const LearnedCode code = longCode(static_cast<int>(state.range(0)), state.range(1) != 0);
  measureDecodes(state, code);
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
  for (const GenericCase& g : kGenericCases) {
    benchmark::RegisterBenchmark((std::string("BM_Analyzer/") + g.name).c_str(), eachGenericCase, g)
        ->Unit(benchmark::kMicrosecond);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
