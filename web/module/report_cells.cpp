// The report's rows split into cells for the page's compact columns: for each
// column a text number per row, and where each distinct text of the column
// first stands in the report. Made here rather than in the worker's
// JavaScript because a large file has millions of fields. The worker reads
// the result out of the module's memory (report_columns.js).
#include <emscripten/emscripten.h>

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

struct ReportCells {
  uint32_t columnCount = 0;
  uint32_t rowCount = 0;
  std::vector<uint32_t> cells;      // column after column, rowCount numbers each
  std::vector<uint32_t> firstText;  // each column's first entry in `texts`; one more at the end
  std::vector<uint32_t> texts;      // a text's start and length, text 0 of a column the empty one
};

// The texts of one column by their bytes, and the last one met (most fields
// repeat the row before: the device, the panel, the key of a macro's actions).
struct ColumnTexts {
  std::unordered_map<std::string_view, uint32_t> numbers;
  std::vector<uint32_t> spans{0, 0};
  std::string_view last;
  uint32_t lastNumber = 0;
};

uint32_t numberOf(ColumnTexts& column, std::string_view text, const char* report) {
  if (text == column.last && column.lastNumber != 0) return column.lastNumber;
  const auto found = column.numbers.find(text);
  uint32_t number = 0;
  if (found != column.numbers.end()) {
    number = found->second;
  } else {
    number = static_cast<uint32_t>(column.spans.size() / 2);
    column.numbers.emplace(text, number);
    column.spans.push_back(static_cast<uint32_t>(text.data() - report));
    column.spans.push_back(static_cast<uint32_t>(text.size()));
  }
  column.last = text;
  column.lastNumber = number;
  return number;
}

size_t rowsAfterHeader(std::string_view report, size_t firstEnd) {
  size_t rows = 0;
  for (size_t at = firstEnd + 1; firstEnd != std::string_view::npos && at < report.size();) {
    ++rows;
    const size_t end = report.find('\n', at);
    if (end == std::string_view::npos) break;
    at = end + 1;
  }
  return rows;
}

// Splits `report` (its header line first): as many columns as the header
// names, a line of fewer fields has empty ones, a line of more has the rest
// left out.
void splitReport(std::string_view report, ReportCells& out) {
  const size_t firstEnd = report.find('\n');
  const std::string_view header = report.substr(0, firstEnd);
  out.columnCount = 1;
  for (const char c : header) out.columnCount += c == '\t' ? 1 : 0;
  out.rowCount = static_cast<uint32_t>(rowsAfterHeader(report, firstEnd));
  out.cells.assign(size_t{out.columnCount} * out.rowCount, 0);
  std::vector<ColumnTexts> columns(out.columnCount);
  size_t at = firstEnd == std::string_view::npos ? report.size() : firstEnd + 1;
  for (uint32_t row = 0; row < out.rowCount; ++row) {
    for (uint32_t column = 0; column < out.columnCount; ++column) {
      size_t stop = at;
      while (stop < report.size() && report[stop] != '\t' && report[stop] != '\n') ++stop;
      if (stop > at) {
        out.cells[size_t{column} * out.rowCount + row] =
            numberOf(columns[column], report.substr(at, stop - at), report.data());
      }
      at = stop;
      if (at < report.size() && report[at] == '\t') ++at;
    }
    while (at < report.size() && report[at] != '\n') ++at;
    ++at;
  }
  for (const ColumnTexts& column : columns) {
    out.firstText.push_back(static_cast<uint32_t>(out.texts.size() / 2));
    out.texts.insert(out.texts.end(), column.spans.begin(), column.spans.end());
  }
  out.firstText.push_back(static_cast<uint32_t>(out.texts.size() / 2));
}

}  // namespace

extern "C" {

// The cells of the `length` bytes of report at `report`, which must stay put
// while the result is read. Free it with remtabFreeCells.
EMSCRIPTEN_KEEPALIVE ReportCells* remtabReportCells(const char* report, uint32_t length) {
  auto* cells = new ReportCells;
  splitReport(std::string_view(report, length), *cells);
  return cells;
}

EMSCRIPTEN_KEEPALIVE uint32_t remtabCellsColumnCount(const ReportCells* cells) {
  return cells->columnCount;
}

EMSCRIPTEN_KEEPALIVE uint32_t remtabCellsRowCount(const ReportCells* cells) {
  return cells->rowCount;
}

// Text number of `row` in `column`: cells[column * rowCount + row].
EMSCRIPTEN_KEEPALIVE const uint32_t* remtabCellsNumbers(const ReportCells* cells) {
  return cells->cells.data();
}

// Column `column`'s texts are entries firstText[column] to
// firstText[column + 1] of the texts, each a start and a length.
EMSCRIPTEN_KEEPALIVE const uint32_t* remtabCellsFirstText(const ReportCells* cells) {
  return cells->firstText.data();
}

EMSCRIPTEN_KEEPALIVE const uint32_t* remtabCellsTexts(const ReportCells* cells) {
  return cells->texts.data();
}

EMSCRIPTEN_KEEPALIVE void remtabFreeCells(ReportCells* cells) {
  delete cells;
}

}  // extern "C"
