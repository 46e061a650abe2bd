// The output formats: each one's name on the command line and in the browser
// page, the extension of its derived path, and how its file is opened.
#ifndef REPORT_OUTPUT_FORMAT_H_
#define REPORT_OUTPUT_FORMAT_H_

#include <string_view>
#include <vector>

enum class OutputFormat { kReport, kJson, kLirc, kCsv, kFlipper, kBroadlink, kArduino };

struct FormatInfo {
  OutputFormat format;
  const char* name;       // "report", "json", ...
  const char* extension;  // of the derived path: ".txt", ".json", ...
  // The writer puts its own line ends (CSV's CR LF, the handheld tool's LF):
  // the file is opened in binary mode, so that Windows adds no CR.
  bool ownLineEnds;
  const char* summary;  // one line of the usage text
};

// Every format, the report first.
const std::vector<FormatInfo>& outputFormats();

// The format of that name; null for none.
const FormatInfo* formatNamed(std::string_view name);

const FormatInfo& formatInfo(OutputFormat format);

#endif  // REPORT_OUTPUT_FORMAT_H_
