// The report path rule.
#include "driver/report_path.h"

std::string reportPathFor(const std::string& inputPath) {
  const size_t dot = inputPath.rfind('.');
  return (dot == std::string::npos ? inputPath : inputPath.substr(0, dot)) + ".txt";
}
