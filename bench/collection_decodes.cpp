// Measures the decoder on two collections of real remotes' codes: decodes every code of the
// folder's remotes.tsv.gz (remote definitions, codes in the hex form) and captures.tsv.gz (raw
// captures in µs) through the decoder library as the tool decodes a learned code, and prints
// per collection how many codes decode, how many are read generically, the codes of each
// protocol, how well the codes of one file agree, and the largest groups of codes with neither
// a decode nor a reading by their timing shape. The files may also be unpacked (remotes.tsv,
// captures.tsv). The output is stable, so that two builds of the decoder can be compared by
// diffing it; only the last line (the wall time) differs from run to run. With --codes it
// lists what became of each code instead, one line per code in the files' order:
//   collection_decodes [--codes] FOLDER
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "bench/collection_codes.h"
#include "burstlex/burstlex.h"

namespace {

namespace fs = std::filesystem;

constexpr size_t kShapeGroupsShown = 20;
const char* const kAirConditioners = "ACs";

enum class Outcome { kDecoded, kRead, kNeither };

// What became of one code.
struct CodeOutcome {
  std::string category, file, button;
  Outcome outcome = Outcome::kNeither;
  std::string protocol;  // of the first decode of a known protocol, else of the first reading
  std::string sameness;  // decoded: protocol, device, sub-device; read: the reading's shape
  std::string timing;    // neither: the timing shape
};

// The reading's IRP text without D's width and value: "(8,-4,D:20,1,-30m)+{D=0x38B5D}" is
// "(8,-4,D,1,-30m)+".
std::string readingShape(const std::string& misc) {
  std::string shape;
  for (size_t i = 0; i < misc.size(); ++i) {
    if (misc.compare(i, 3, "{D=") == 0) {
      const size_t end = misc.find('}', i);
      if (end == std::string::npos) break;
      i = end;
      continue;
    }
    shape += misc[i];
    if (misc.compare(i, 2, "D:") == 0) {
      ++i;
      while (i + 1 < misc.size() && misc[i + 1] >= '0' && misc[i + 1] <= '9') ++i;
    }
  }
  return shape;
}

// Lengths told apart among `values`: sorted, a value more than a quarter above the one before
// begins a new length.
int lengthsAmong(std::vector<int32_t> values) {
  std::sort(values.begin(), values.end());
  int lengths = 0;
  for (size_t i = 0; i < values.size(); ++i) {
    if (i == 0 || values[i] > values[i - 1] * 1.25) ++lengths;
  }
  return lengths;
}

// "9000/4500 16-31 pairs 4 lengths": the first mark and space to 100 µs, the pair count's
// range of powers of two, and the lengths among the marks and among the spaces after the first
// pair, the last space (the lead-out) left out.
std::string timingShape(const std::vector<int32_t>& durations) {
  if (durations.size() < 2) return "empty";
  const size_t pairs = durations.size() / 2;
  size_t low = 1;
  while (low * 2 <= pairs) low *= 2;
  std::vector<int32_t> marks, spaces;
  for (size_t i = 2; i + 1 < durations.size(); ++i) {
    (i % 2 == 0 ? marks : spaces).push_back(durations[i]);
  }
  const int lengths = lengthsAmong(marks) + lengthsAmong(spaces);
  char text[96];
  std::snprintf(text, sizeof text, "%ld/%ld %zu-%zu pairs %d lengths",
                std::lround(durations[0] / 100.0) * 100, std::lround(durations[1] / 100.0) * 100,
                low, low * 2 - 1, lengths);
  return text;
}

CodeOutcome outcomeOf(const RowBursts& bursts) {
  CodeOutcome code;
  const std::vector<CodeDecode> decodes = decodesOf(bursts);
  for (const CodeDecode& decode : decodes) {
    if (decode.protocol[0] == '?') continue;
    code.outcome = Outcome::kDecoded;
    code.protocol = decode.protocol;
    code.sameness = decode.protocol + " " + std::to_string(decode.device) + " " +
                    std::to_string(decode.subdevice);
    return code;
  }
  if (!decodes.empty()) {
    code.outcome = Outcome::kRead;
    code.protocol = decodes[0].protocol;
    code.sameness = readingShape(decodes[0].misc);
    return code;
  }
  code.timing = timingShape(bursts.durations);
  return code;
}

// A collection's table read and decoded; false when the file cannot be read or lacks a column.
struct Collection {
  std::string name;
  std::vector<CodeOutcome> codes;
  size_t unreadable = 0;  // rows whose code is not of the column's form
};

// Column `name`'s index in the header, or -1.
int columnOf(const std::vector<std::string>& header, const char* name) {
  const auto at = std::find(header.begin(), header.end(), name);
  return at == header.end() ? -1 : static_cast<int>(at - header.begin());
}

// The folder's `stem`.tsv.gz, else `stem`.tsv.
std::string tablePath(const fs::path& folder, const std::string& stem) {
  const fs::path packed = folder / (stem + ".tsv.gz");
  return fs::exists(packed) ? packed.string() : (folder / (stem + ".tsv")).string();
}

bool readCollection(const fs::path& folder, const std::string& stem, bool captures,
                    Collection* collection) {
  collection->name = stem;
  std::vector<std::vector<std::string>> lines;
  std::string error;
  if (!readTable(tablePath(folder, stem), &lines, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return false;
  }
  if (lines.empty()) lines.emplace_back();
  const std::vector<std::string>& header = lines[0];
  const int file = columnOf(header, "file"), button = columnOf(header, "button");
  const int category = columnOf(header, "category");
  const int code = columnOf(header, captures ? "durations_us" : "code");
  const int carrier = columnOf(header, "carrier_hz");
  if (file < 0 || button < 0 || code < 0 || (captures && (category < 0 || carrier < 0))) {
    std::fprintf(stderr, "%s: a column is missing\n", tablePath(folder, stem).c_str());
    return false;
  }
  for (size_t i = 1; i < lines.size(); ++i) {
    std::vector<std::string>& row = lines[i];
    row.resize(std::max(row.size(), header.size()));
    // Each file's codes are decoded as the tool decodes one file: its reading shapes its own.
    if (i == 1 || row[file] != lines[i - 1][static_cast<size_t>(file)]) BurstlexForgetShapes();
    RowBursts bursts;
    const bool readable = captures ? burstsOfCapture(row[code], row[carrier], &bursts)
                                   : burstsOfHexForm(row[code], &bursts);
    if (!readable) {
      ++collection->unreadable;
      continue;
    }
    CodeOutcome outcome = outcomeOf(bursts);
    outcome.category = category >= 0 ? row[category] : "";
    outcome.file = row[file];
    outcome.button = row[button];
    collection->codes.push_back(std::move(outcome));
  }
  return true;
}

double percent(size_t part, size_t whole) {
  return whole == 0 ? 0.0 : 100.0 * static_cast<double>(part) / static_cast<double>(whole);
}

// "codes 3444  decoded 1700 49.4%  read 900 26.1%  neither 844 24.5%" under `label`.
void printCounts(const char* label, const std::vector<const CodeOutcome*>& codes) {
  size_t decoded = 0, read = 0;
  for (const CodeOutcome* code : codes) {
    decoded += code->outcome == Outcome::kDecoded;
    read += code->outcome == Outcome::kRead;
  }
  const size_t neither = codes.size() - decoded - read;
  std::printf("%-28s codes %6zu  decoded %6zu %5.1f%%  read %6zu %5.1f%%  neither %6zu %5.1f%%\n",
              label, codes.size(), decoded, percent(decoded, codes.size()), read,
              percent(read, codes.size()), neither, percent(neither, codes.size()));
}

// Keys by count, the largest first, ties in the keys' order.
std::vector<std::pair<std::string, size_t>> byCount(const std::map<std::string, size_t>& counts) {
  std::vector<std::pair<std::string, size_t>> sorted(counts.begin(), counts.end());
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  return sorted;
}

void printProtocols(const char* label, const std::vector<CodeOutcome>& codes, Outcome outcome) {
  std::map<std::string, size_t> counts;
  size_t all = 0;
  for (const CodeOutcome& code : codes) {
    if (code.outcome != outcome) continue;
    ++counts[code.protocol];
    ++all;
  }
  std::printf("%s (%zu codes, %zu names):\n", label, all, counts.size());
  for (const auto& [protocol, count] : byCount(counts)) {
    std::printf("  %-24s %6zu %5.1f%%\n", protocol.c_str(), count, percent(count, all));
  }
}

// For each file, the codes of `outcome` that share the file's most common `sameness`; pooled
// over files as those codes against all codes of `outcome`, and the mean of the files' shares
// (each file weighing one: a file that lists a protocol's every device weighs no more).
void printAgreement(const char* label, const std::vector<CodeOutcome>& codes, Outcome outcome) {
  std::map<std::string, std::map<std::string, size_t>> perFile;
  size_t all = 0;
  for (const CodeOutcome& code : codes) {
    if (code.outcome != outcome) continue;
    ++perFile[code.file][code.sameness];
    ++all;
  }
  size_t agreeing = 0, filesAlike = 0;
  double shares = 0;
  for (const auto& [file, counts] : perFile) {
    size_t most = 0, inFile = 0;
    for (const auto& [sameness, count] : counts) {
      most = std::max(most, count);
      inFile += count;
    }
    agreeing += most;
    filesAlike += most == inFile;
    shares += percent(most, inFile);
  }
  const double meanShare = perFile.empty() ? 0.0 : shares / static_cast<double>(perFile.size());
  std::printf("%s: %zu of %zu codes %.1f%%, mean per file %.1f%%; files all alike %zu of %zu\n",
              label, agreeing, all, percent(agreeing, all), meanShare, filesAlike, perFile.size());
}

void printTimingGroups(const std::vector<CodeOutcome>& codes) {
  std::map<std::string, size_t> counts;
  std::map<std::string, const CodeOutcome*> examples;
  size_t all = 0;
  for (const CodeOutcome& code : codes) {
    if (code.outcome != Outcome::kNeither) continue;
    ++all;
    if (counts[code.timing]++ == 0) examples[code.timing] = &code;
  }
  std::printf("neither, by timing shape (%zu codes, %zu shapes; the largest %zu):\n", all,
              counts.size(), std::min(counts.size(), kShapeGroupsShown));
  const auto sorted = byCount(counts);
  for (size_t i = 0; i < sorted.size() && i < kShapeGroupsShown; ++i) {
    const CodeOutcome& example = *examples[sorted[i].first];
    std::printf("  %-36s %5zu  e.g. %s %s\n", sorted[i].first.c_str(), sorted[i].second,
                example.file.c_str(), example.button.c_str());
  }
}

std::vector<const CodeOutcome*> codesWhere(const std::vector<CodeOutcome>& codes,
                                           bool (*keep)(const CodeOutcome&)) {
  std::vector<const CodeOutcome*> kept;
  for (const CodeOutcome& code : codes) {
    if (keep(code)) kept.push_back(&code);
  }
  return kept;
}

void printCategories(const std::vector<CodeOutcome>& codes) {
  std::map<std::string, std::vector<const CodeOutcome*>> perCategory;
  for (const CodeOutcome& code : codes) perCategory[code.category].push_back(&code);
  std::printf("per category:\n");
  for (const auto& [category, inCategory] : perCategory) {
    printCounts(("  " + category).c_str(), inCategory);
  }
}

void printCollection(const Collection& collection, bool captures) {
  const std::vector<CodeOutcome>& codes = collection.codes;
  std::printf("== %s\n", collection.name.c_str());
  if (collection.unreadable > 0) std::printf("rows not read: %zu\n", collection.unreadable);
  printCounts("all", codesWhere(codes, [](const CodeOutcome&) { return true; }));
  if (captures) {
    printCounts("outside air conditioners", codesWhere(codes, [](const CodeOutcome& code) {
                  return code.category != kAirConditioners;
                }));
  }
  printAgreement("decoded alike in a file", codes, Outcome::kDecoded);
  printAgreement("readings of one shape in a file", codes, Outcome::kRead);
  if (captures) {
    std::vector<CodeOutcome> outside;
    for (const CodeOutcome& code : codes) {
      if (code.category != kAirConditioners) outside.push_back(code);
    }
    printAgreement("outside air conditioners, decoded alike", outside, Outcome::kDecoded);
    printAgreement("outside air conditioners, readings alike", outside, Outcome::kRead);
    printCategories(codes);
  }
  printProtocols("decoded, by protocol", codes, Outcome::kDecoded);
  printProtocols("read, by reading", codes, Outcome::kRead);
  printTimingGroups(codes);
}

const char* outcomeName(Outcome outcome) {
  switch (outcome) {
    case Outcome::kDecoded:
      return "decoded";
    case Outcome::kRead:
      return "read";
    case Outcome::kNeither:
      break;
  }
  return "neither";
}

// collection, file, button, outcome, then the protocol with device and sub-device, the
// reading's protocol and shape, or the timing shape; tab-separated.
void listCodes(const Collection& collection) {
  for (const CodeOutcome& code : collection.codes) {
    const std::string& what = code.outcome == Outcome::kNeither ? code.timing : code.sameness;
    std::printf("%s\t%s\t%s\t%s\t%s%s%s\n", collection.name.c_str(), code.file.c_str(),
                code.button.c_str(), outcomeName(code.outcome),
                code.outcome == Outcome::kRead ? code.protocol.c_str() : "",
                code.outcome == Outcome::kRead ? " " : "", what.c_str());
  }
}

}  // namespace

int main(int argc, char** argv) {
  const bool listing = argc == 3 && std::string(argv[1]) == "--codes";
  if (argc != 2 && !listing) {
    std::fprintf(stderr,
                 "usage: %s [--codes] FOLDER  (holding remotes.tsv.gz and captures.tsv.gz)\n",
                 argv[0]);
    return 2;
  }
  const auto start = std::chrono::steady_clock::now();
  const fs::path folder = argv[argc - 1];
  Collection remotes, captures;
  if (!readCollection(folder, "remotes", false, &remotes) ||
      !readCollection(folder, "captures", true, &captures)) {
    return 1;
  }
  if (listing) {
    listCodes(remotes);
    listCodes(captures);
    return 0;
  }
  printCollection(remotes, false);
  printCollection(captures, true);
  const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
  std::printf("wall time %.1f s\n", wall.count());
  return 0;
}
