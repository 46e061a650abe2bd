// The fuzz seed corpora and every input the fuzzers once found, run through
// the same checks as the fuzz targets, in the ordinary test suite.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "fuzz/capture_check.h"
#include "fuzz/decoder_call.h"
#include "fuzz/walk_check.h"

namespace {

namespace fs = std::filesystem;

// Each test lists one folder below REMTAB_FUZZ_CORPUS, reads its files one by one as raw bytes and
// expects the matching check to answer the empty text. inputsIn gives the sorted paths, readBytes
// the content, and the check a description of what went wrong. EXPECT_EQ lets the loop go on after
// a bad input, so one run names each failing file.
std::vector<uint8_t> readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::vector<fs::path> inputsIn(const char* folder) {
  std::vector<fs::path> paths;
  for (const auto& entry : fs::directory_iterator(fs::path(REMTAB_FUZZ_CORPUS) / folder)) {
    if (entry.is_regular_file()) paths.push_back(entry.path());
  }
  // directory_iterator gives entries in no fixed order; sorting keeps the order of failures the
  // same from run to run.
  std::sort(paths.begin(), paths.end());
  return paths;
}

TEST(FuzzCorpus, EveryWalkInputGivesAWellFormedReport) {
  const std::vector<fs::path> inputs = inputsIn("walk");
  // An empty folder would run the loop zero times and pass, so it has to fail here.
  ASSERT_FALSE(inputs.empty());
  for (const fs::path& path : inputs) {
    const std::vector<uint8_t> image = readBytes(path);
    EXPECT_EQ(walkFindings(image.data(), image.size()), "") << path.filename();
  }
}

TEST(FuzzCorpus, EveryDecoderInputKeepsToItsArguments) {
  const std::vector<fs::path> inputs = inputsIn("decoder");
  ASSERT_FALSE(inputs.empty());
  for (const fs::path& path : inputs) {
    const std::vector<uint8_t> input = readBytes(path);
    EXPECT_EQ(decoderFindings(parseDecoderInput(input.data(), input.size())), "")
        << path.filename();
  }
}

TEST(FuzzCorpus, EveryCaptureInputGivesWellFormedCodesAndRows) {
  const std::vector<fs::path> inputs = inputsIn("capture");
  ASSERT_FALSE(inputs.empty());
  for (const fs::path& path : inputs) {
    const std::vector<uint8_t> input = readBytes(path);
    EXPECT_EQ(captureFindings(input.data(), input.size()), "") << path.filename();
  }
}

}  // namespace
