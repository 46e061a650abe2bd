// The report path rule.
#include "driver/report_path.h"

// Derives output paths from the text alone, without touching the disk, so "cfg.d/remote" gives
// "cfg.txt".
std::string reportPathFor(const std::string& inputPath) {
  return outputPathFor(inputPath, ".txt");
}

std::string outputPathFor(const std::string& inputPath, const char* extension) {
  const size_t dot = inputPath.rfind('.');
  return (dot == std::string::npos ? inputPath : inputPath.substr(0, dot)) + extension;
}
