// Where the report goes: beside the input, its extension replaced by ".txt".
#ifndef DRIVER_REPORT_PATH_H_
#define DRIVER_REPORT_PATH_H_

#include <string>

// The input path cut at its last "." (anywhere in the path, directory names
// included), followed by ".txt"; without a "." the whole path plus ".txt".
std::string reportPathFor(const std::string& inputPath);

// The same rule with another extension (".json", ".lircd.conf").
std::string outputPathFor(const std::string& inputPath, const char* extension);

#endif  // DRIVER_REPORT_PATH_H_
