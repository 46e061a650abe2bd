// Report rows for tests.
#include "testing/report_rows.h"

#include "driver/run.h"
#include "platform/platform.h"

// Expected rows are assembled here as tab-separated text, and actual ones are cut from a report
// that the walk writes into a string, so tests can compare the two line by line. Rows come from an
// image through reportOf, then reportRows. A decoder is optional there; decoderAt supplies its
// entry points from a loaded library.
std::string rowOf(std::initializer_list<std::pair<Column, std::string>> fields) {
  std::string columns[kColumnCount];
  for (const auto& [column, text] : fields) columns[column] = text;
  std::string line;
  for (int c = 0; c < kColumnCount; ++c) {
    if (c > 0) line += '\t';
    line += columns[c];
  }
  return line;
}

std::vector<std::string> reportRows(const std::string& report) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < report.size()) {
    size_t end = report.find('\n', start);
    // A last line without a line end still counts, while a final line end adds no empty row:
    // "h\na\n" gives "h" and "a", and only "a" remains once the header is dropped.
    if (end == std::string::npos) end = report.size();
    lines.push_back(report.substr(start, end - start));
    start = end + 1;
  }
  if (!lines.empty()) lines.erase(lines.begin());
  return lines;
}

std::string reportOf(const BuiltImage& image, BurstlexEntry decoder) {
  const ConfigImage config{image.bytes.data(), static_cast<uint32_t>(image.bytes.size())};
  std::string report;
  writeReport(config, decoder, nullptr, &report);
  return report;
}

std::vector<std::string> rowsOf(const BuiltImage& image, BurstlexEntry decoder) {
  return reportRows(reportOf(image, decoder));
}

std::string outputOf(const BuiltImage& image, OutputFormat format, const DecoderLibrary& decoder) {
  const ConfigImage config{image.bytes.data(), static_cast<uint32_t>(image.bytes.size())};
  std::string output;
  writeOutput(config, decoder, format, nullptr, &output);
  return output;
}

DecoderLibrary decoderAt(const std::string& path) {
  DecoderLibrary library;
  void* handle = openLibrary(path.c_str());
  // If loading fails, the library is returned as default-constructed and no symbol is looked up.
  if (handle != nullptr) {
    library.decode = reinterpret_cast<BurstlexEntry>(findSymbol(handle, "Burstlex"));
    library.render = reinterpret_cast<BurstlexRenderEntry>(findSymbol(handle, "BurstlexRender"));
    library.forget =
        reinterpret_cast<BurstlexForgetEntry>(findSymbol(handle, "BurstlexForgetShapes"));
  }
  return library;
}
