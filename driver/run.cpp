// The run, step by step; every run-level failure prints one message and ends
// the run with its status.
#include "driver/run.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "config/walk_state.h"
#include "driver/report_path.h"
#include "learned/decoder_library.h"
#include "platform/platform.h"

namespace {

constexpr int kStatusUsage = 1;
constexpr int kStatusFailed = -1;

struct InputFile {
  std::unique_ptr<uint8_t[]> bytes;
  uint32_t length = 0;
};

int failWith(const char* message, const char* path) {
  std::printf(message, path);
  std::fflush(stdout);
  return kStatusFailed;
}

// Reads the whole input with one read request. Answers 0 or the status.
int readInput(const char* path, InputFile& input) {
  // Decided before anything is opened, so that a FIFO never blocks the run.
  if (!isRegularFile(path)) return failWith("Can't open input file: \"%s\"\n", path);
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return failWith("Can't open input file: \"%s\"\n", path);
  const int64_t length = fileLength(file);
  // Offsets in the file are 32-bit, so no image can be longer than that.
  if (length >= 0 && length <= int64_t{UINT32_MAX}) {
    input.bytes.reset(new (std::nothrow) uint8_t[length > 0 ? static_cast<size_t>(length) : 1]);
  }
  if (!input.bytes) {
    std::fclose(file);
    std::printf("Can't allocate %lld bytes for %s\n", static_cast<long long>(length), path);
    std::fflush(stdout);
    return kStatusFailed;
  }
  const size_t got = std::fread(input.bytes.get(), 1, static_cast<size_t>(length), file);
  std::fclose(file);
  if (static_cast<int64_t>(got) != length) {
    std::printf("Error reading %lld bytes from %s\nResult = %lld\n", static_cast<long long>(length),
                path, static_cast<long long>(got));
    std::fflush(stdout);
    return kStatusFailed;
  }
  input.length = static_cast<uint32_t>(length);
  return 0;
}

}  // namespace

bool writeReport(const ConfigImage& image, BurstlexEntry decoder, std::FILE* report,
                 std::string* memory) {
  Report out;
  out.sink.file = report;
  WalkState walk;
  walk.image = image;
  walk.report = &out;
  walk.decoder = decoder;
  walkConfiguration(walk);
  flushAll(out.sink);
  if (memory != nullptr) *memory = takePending(out.sink);
  return !out.sink.failed;
}

int runRemtab(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("use: remtab filename\n", stderr);
    return kStatusUsage;
  }
  const char* inputPath = argv[1];
  const std::string reportPath = reportPathFor(inputPath);
  const BurstlexEntry decoder = loadDecoder();
  if (decoder == nullptr) return failWith("Failed to load %s\n", decoderLibraryName());

  InputFile input;
  if (int status = readInput(inputPath, input)) return status;

  // Creating the report would replace the input with it.
  if (reportPath == inputPath || sameExistingFile(inputPath, reportPath.c_str())) {
    return failWith("Refusing to overwrite input file: \"%s\"\n", reportPath.c_str());
  }
  std::FILE* report = std::fopen(reportPath.c_str(), "w");
  if (report == nullptr) return failWith("Can't create output file: \"%s\"\n", reportPath.c_str());

  const ConfigImage image{input.bytes.get(), input.length};
  bool written = writeReport(image, decoder, report, nullptr);
  if (std::fclose(report) != 0) written = false;
  if (!written) {
    std::remove(reportPath.c_str());
    return failWith("Error writing output file: \"%s\"\n", reportPath.c_str());
  }
  return 0;
}
