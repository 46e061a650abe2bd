// The whole walk and report over a large configuration held in memory, the
// same walk in the export formats, and the plain cost of copying the same
// bytes, for comparison.
#include <benchmark/benchmark.h>

#include <cstring>

#include "bench/large_config.h"
#include "driver/run.h"
#include "testing/report_rows.h"

namespace {

const BuiltImage& largeImage() {
  static const BuiltImage image = buildLargeConfig(1000000);
  return image;
}

void BM_WholeReport(benchmark::State& state) {
  const BuiltImage& image = largeImage();
  const ConfigImage config{image.bytes.data(), static_cast<uint32_t>(image.bytes.size())};
  std::FILE* sink = std::fopen("/dev/null", "w");
  for (auto _ : state) benchmark::DoNotOptimize(writeReport(config, nullptr, sink, nullptr));
  std::fclose(sink);
  state.counters["rows"] = benchmark::Counter(1e6, benchmark::Counter::kIsIterationInvariantRate);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * image.bytes.size()));
}
BENCHMARK(BM_WholeReport)->Unit(benchmark::kMillisecond);

// The same walk written as JSON Lines (every row with its code whole) and as a
// LIRC configuration (every code gathered, the remotes written at the end).
void BM_WholeExport(benchmark::State& state) {
  const BuiltImage& image = largeImage();
  const ConfigImage config{image.bytes.data(), static_cast<uint32_t>(image.bytes.size())};
  const auto format = static_cast<OutputFormat>(state.range(0));
  state.SetLabel(format == OutputFormat::kJson ? "json" : "lirc");
  std::FILE* sink = std::fopen("/dev/null", "w");
  for (auto _ : state) {
    benchmark::DoNotOptimize(writeOutput(config, DecoderLibrary{}, format, sink, nullptr));
  }
  std::fclose(sink);
  state.counters["rows"] = benchmark::Counter(1e6, benchmark::Counter::kIsIterationInvariantRate);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * image.bytes.size()));
}
BENCHMARK(BM_WholeExport)
    ->Arg(static_cast<int>(OutputFormat::kJson))
    ->Arg(static_cast<int>(OutputFormat::kLirc))
    ->Unit(benchmark::kMillisecond);

void BM_CopyImage(benchmark::State& state) {
  const BuiltImage& image = largeImage();
  std::vector<uint8_t> copy(image.bytes.size());
  for (auto _ : state) {
    std::memcpy(copy.data(), image.bytes.data(), copy.size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * image.bytes.size()));
}
BENCHMARK(BM_CopyImage)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
