// Whole runs of the tool (read the file, walk, decode, write the report) over configurations
// of the real kind at 300 KB, 3 MB and 30 MB, each beside the same run with its decodes
// answered from a record and the plain cost of reading that file and writing a report of the
// same size the same way. The files live in a temporary folder.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/real_config.h"
#include "driver/run.h"
#include "platform/platform.h"

namespace {

namespace fs = std::filesystem;

constexpr size_t kWriteChunk = 1 << 16;  // what the report sink hands on at a time

struct RunFiles {
  std::string config;
  std::string report;
  uint64_t config_bytes = 0;
  uint64_t report_bytes = 0;
};

fs::path benchFolder() {
  static const fs::path folder = [] {
    fs::path path = fs::temp_directory_path() /
                    ("remtab-bench-" +
                     std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    fs::create_directories(path);
    return path;
  }();
  return folder;
}

bool runTool(const std::string& config) {
  char name[] = "remtab";
  std::vector<char> path(config.begin(), config.end());
  path.push_back('\0');
  char* argv[] = {name, path.data(), nullptr};
  return runRemtab(2, argv) == 0;
}

// The configuration of about `bytes` bytes, written once, and the size of its report.
const RunFiles& filesFor(uint32_t bytes) {
  static std::map<uint32_t, RunFiles> made;
  RunFiles& files = made[bytes];
  if (!files.config.empty()) return files;
  const BuiltImage image = buildRealConfig(bytes);
  const fs::path base = benchFolder() / ("real-" + std::to_string(bytes));
  files.config = base.string() + ".cfg";
  files.report = base.string() + ".txt";
  std::FILE* out = std::fopen(files.config.c_str(), "wb");
  std::fwrite(image.bytes.data(), 1, image.bytes.size(), out);
  std::fclose(out);
  files.config_bytes = image.bytes.size();
  runTool(files.config);
  files.report_bytes = fs::file_size(files.report);
  return files;
}

void showSizes(benchmark::State& state, const RunFiles& files) {
  state.counters["file_KB"] = static_cast<double>(files.config_bytes) / 1000.0;
  state.counters["report_KB"] = static_cast<double>(files.report_bytes) / 1000.0;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * files.config_bytes));
}

void BM_WholeRun(benchmark::State& state) {
  const RunFiles& files = filesFor(static_cast<uint32_t>(state.range(0)));
  for (auto _ : state) {
    if (!runTool(files.config)) state.SkipWithError("the run failed");
  }
  showSizes(state, files);
}

// What any run must do: read the whole file in one request into memory of its size, create
// the report and write as many bytes to it in the chunks the tool uses.
bool readFileWriteReport(const RunFiles& files, const std::vector<char>& report) {
  std::FILE* in = std::fopen(files.config.c_str(), "rb");
  if (in == nullptr) return false;
  const int64_t length = fileLength(in);
  std::vector<uint8_t> bytes(static_cast<size_t>(length));
  const bool read = std::fread(bytes.data(), 1, bytes.size(), in) == bytes.size();
  std::fclose(in);
  benchmark::DoNotOptimize(bytes.data());
  std::FILE* out = std::fopen(files.report.c_str(), "w");
  if (out == nullptr) return false;
  for (size_t at = 0; at < report.size(); at += kWriteChunk) {
    const size_t n = report.size() - at < kWriteChunk ? report.size() - at : kWriteChunk;
    std::fwrite(report.data() + at, 1, n, out);
  }
  return std::fclose(out) == 0 && read;
}

void BM_ReadFileWriteReport(benchmark::State& state) {
  const RunFiles& files = filesFor(static_cast<uint32_t>(state.range(0)));
  const std::vector<char> report(files.report_bytes, 'x');
  for (auto _ : state) {
    if (!readFileWriteReport(files, report)) state.SkipWithError("reading or writing failed");
  }
  showSizes(state, files);
}

// Runs whose decodes cost next to nothing: every call of the decoder is answered from a record
// of what the real decoder answered to the same call, made by one run beforehand. The walk
// makes its calls in the same order every time, so the k-th call gets the k-th answer, once
// its counts, carrier, context and end durations are found to be those recorded (a cheap
// check, so that the record costs the run next to nothing itself). Such a run writes the same
// report as a whole run, so it shows what reading the file, walking it, reading the durations
// and writing the rows cost apart from decoding.
struct RecordedCall {
  int32_t context[2] = {0, 0};
  int32_t frequency_hz = 0, once_pairs = 0, repeat_pairs = 0;
  int32_t first = 0, last = 0;  // the first and last durations

  bool operator==(const RecordedCall& other) const {
    return std::memcmp(this, &other, sizeof other) == 0;
  }
};

struct RecordedAnswer {
  RecordedCall call;
  int status = 0;
  int32_t context[2] = {0, 0};
  int32_t numbers[4] = {0, 0, 0, 0};
  char protocol[128] = {};
  char misc[128] = {};
  char error[128] = {};
};

struct DecodeRecord {
  DecoderLibrary real;
  bool recording = true;
  std::vector<RecordedAnswer> answers;
  size_t next = 0;       // the answer to the next call
  bool strayed = false;  // a call was not the one recorded at its place
};

DecodeRecord& decodeRecord() {
  static DecodeRecord record;
  return record;
}

RecordedCall callOf(const int32_t* context, const int32_t* durations, int32_t frequency_hz,
                    int32_t once_pairs, int32_t repeat_pairs) {
  RecordedCall call;
  call.context[0] = context[0];
  call.context[1] = context[1];
  call.frequency_hz = frequency_hz;
  call.once_pairs = once_pairs;
  call.repeat_pairs = repeat_pairs;
  const int64_t words = 2 * (static_cast<int64_t>(once_pairs) + repeat_pairs);
  if (words > 0) {
    call.first = durations[0];
    call.last = durations[words - 1];
  }
  return call;
}

extern "C" int recordedDecoder(int32_t* context, const int32_t* durations, int32_t frequency_hz,
                               int32_t once_pairs, int32_t repeat_pairs, char* protocol,
                               int32_t* device, int32_t* subdevice, int32_t* obc, int32_t* hex,
                               char* misc, char* error) {
  DecodeRecord& record = decodeRecord();
  const RecordedCall call = callOf(context, durations, frequency_hz, once_pairs, repeat_pairs);
  if (record.recording) {
    RecordedAnswer& answer = record.answers.emplace_back();
    answer.call = call;
    answer.status = record.real.decode(context, durations, frequency_hz, once_pairs, repeat_pairs,
                                       protocol, device, subdevice, obc, hex, misc, error);
    std::memcpy(answer.context, context, sizeof answer.context);
    answer.numbers[0] = *device;
    answer.numbers[1] = *subdevice;
    answer.numbers[2] = *obc;
    answer.numbers[3] = *hex;
    std::memcpy(answer.protocol, protocol, sizeof answer.protocol);
    std::memcpy(answer.misc, misc, sizeof answer.misc);
    std::memcpy(answer.error, error, sizeof answer.error);
    return answer.status;
  }
  if (record.next >= record.answers.size() || !(record.answers[record.next].call == call)) {
    record.strayed = true;
    return 0;
  }
  const RecordedAnswer& answer = record.answers[record.next++];
  std::memcpy(context, answer.context, sizeof answer.context);
  *device = answer.numbers[0];
  *subdevice = answer.numbers[1];
  *obc = answer.numbers[2];
  *hex = answer.numbers[3];
  std::memcpy(protocol, answer.protocol, sizeof answer.protocol);
  std::memcpy(misc, answer.misc, sizeof answer.misc);
  std::memcpy(error, answer.error, sizeof answer.error);
  return answer.status;
}

std::string reportOf(const RunFiles& files) {
  std::string text;
  std::FILE* in = std::fopen(files.report.c_str(), "rb");
  if (in == nullptr) return text;
  char block[1 << 16];
  size_t got;
  while ((got = std::fread(block, 1, sizeof block, in)) > 0) text.append(block, got);
  std::fclose(in);
  return text;
}

bool runWithRecordedDecodes(const RunFiles& files) {
  std::FILE* in = std::fopen(files.config.c_str(), "rb");
  if (in == nullptr) return false;
  const auto length = static_cast<size_t>(fileLength(in));
  const std::unique_ptr<uint8_t[]> bytes(new uint8_t[length]);  // not cleared, as the tool's
  const bool read = std::fread(bytes.get(), 1, length, in) == length;
  std::fclose(in);
  std::FILE* out = std::fopen(files.report.c_str(), "w");
  if (out == nullptr) return false;
  const ConfigImage image{bytes.get(), static_cast<uint32_t>(length)};
  DecodeRecord& record = decodeRecord();
  DecoderLibrary decoder = record.real;
  decoder.decode = recordedDecoder;
  record.next = 0;
  const bool written = writeOutput(image, decoder, OutputFormat::kReport, out, nullptr);
  return std::fclose(out) == 0 && written && read && !record.strayed &&
         (record.recording || record.next == record.answers.size());
}

void BM_RunWithRecordedDecodes(benchmark::State& state) {
  const RunFiles& files = filesFor(static_cast<uint32_t>(state.range(0)));
  DecodeRecord& record = decodeRecord();
  record.real = loadDecoderLibrary();
  if (record.real.decode == nullptr) {
    state.SkipWithError("no decoder library");
    return;
  }
  runTool(files.config);
  const std::string whole_run = reportOf(files);
  record.answers.clear();
  record.recording = true;
  const bool recorded = runWithRecordedDecodes(files) && reportOf(files) == whole_run;
  record.recording = false;
  if (!recorded || !runWithRecordedDecodes(files) || reportOf(files) != whole_run) {
    state.SkipWithError("the recorded run wrote another report");
    return;
  }
  for (auto _ : state) {
    if (!runWithRecordedDecodes(files)) state.SkipWithError("the run failed");
  }
  showSizes(state, files);
}

#define REAL_SIZES Arg(300000)->Arg(3000000)->Arg(30000000)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_WholeRun)->REAL_SIZES;
BENCHMARK(BM_RunWithRecordedDecodes)->REAL_SIZES;
BENCHMARK(BM_ReadFileWriteReport)->REAL_SIZES;

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ignored;
  fs::remove_all(benchFolder(), ignored);
  return 0;
}
