// The run, step by step; every run-level failure prints one message and ends
// the run with its status.
#include "driver/run.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "driver/command_line.h"
#include "driver/output_file.h"
#include "driver/report_path.h"
#include "learned/decoder_library.h"
#include "learned/rendered_code.h"
#include "platform/platform.h"
#include "report/format_text.h"
#include "walk/walk_state.h"

namespace {

constexpr int kStatusUsage = 1;
constexpr int kStatusFailed = -1;

// Where run-level messages go: standard output, or standard error when the
// output itself goes to standard output.
struct Console {
  std::FILE* messages = stdout;
};

int failWith(const Console& console, const std::string& message) {
  writeMessage(console.messages, message);
  return kStatusFailed;
}

struct InputFile {
  std::unique_ptr<uint8_t[]> bytes;
  uint32_t length = 0;
};

// Reads the whole input with one read request. Answers 0 or the status.
int readInput(const Console& console, const char* path, InputFile& input) {
  // Decided before anything is opened, so that a FIFO never blocks the run.
  if (!isRegularFile(path)) {
    return failWith(console, formatted("Can't open input file: \"%s\"\n", path));
  }
  std::FILE* file = openFile(path, "rb");
  if (file == nullptr) return failWith(console, formatted("Can't open input file: \"%s\"\n", path));
  const int64_t length = fileLength(file);
  // Offsets in the file are 32-bit, so no image can be longer than that.
  if (length >= 0 && length <= int64_t{UINT32_MAX}) {
    input.bytes.reset(new (std::nothrow) uint8_t[length > 0 ? static_cast<size_t>(length) : 1]);
  }
  if (!input.bytes) {
    std::fclose(file);
    return failWith(console, formatted("Can't allocate %lld bytes for %s\n",
                                       static_cast<long long>(length), path));
  }
  const size_t got = std::fread(input.bytes.get(), 1, static_cast<size_t>(length), file);
  std::fclose(file);
  if (static_cast<int64_t>(got) != length) {
    return failWith(console,
                    formatted("Error reading %lld bytes from %s\nResult = %lld\n",
                              static_cast<long long>(length), path, static_cast<long long>(got)));
  }
  input.length = static_cast<uint32_t>(length);
  return 0;
}

// A bad command line: without any option exactly the old usage line, with
// options a one-line reason before the whole usage.
int badCommandLine(const CommandLine& line) {
  if (line.hasOptions) {
    writeMessage(stderr, "remtab: " + line.problem + "\n" + usageText());
  } else {
    writeMessage(stderr, "use: remtab filename\n");
  }
  return kStatusUsage;
}

int writeToStandardOutput(const Console& console, const ConfigImage& image,
                          const DecoderLibrary& decoder, OutputFormat format) {
  // A Windows console shows UTF-8 (the JSON's names) only through writeMessage.
  if (isConsole(stdout)) {
    std::string text;
    writeOutput(image, decoder, format, nullptr, &text);
    writeMessage(stdout, text);
    return 0;
  }
  if (formatInfo(format).ownLineEnds) setBinaryMode(stdout);
  bool written = writeOutput(image, decoder, format, stdout, nullptr);
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) written = false;
  if (!written) return failWith(console, "Error writing output file: \"-\"\n");
  return 0;
}

}  // namespace

bool writeOutput(const ConfigImage& image, const DecoderLibrary& decoder, OutputFormat format,
                 std::FILE* file, std::string* memory, int64_t onlyRow) {
  Report out;
  out.sink.file = file;
  out.writer.format = format;
  out.writer.onlyRow = onlyRow;
  if (decoder.render != nullptr) {
    const BurstlexRenderEntry render = decoder.render;
    out.writer.renderDecode = [render](const ExportDecode& decode, int32_t hz, CodeTiming* timing) {
      return renderDecode(render, decode, hz, timing);
    };
  }
  WalkState walk;
  walk.image = image;
  walk.report = &out;
  walk.codes.decoder = decoder.decode;
  walk.codes.render = decoder.render;
  if (decoder.forget != nullptr) decoder.forget();  // the file's readings take its own shapes
  walkConfiguration(walk);
  finishOutput(out);
  flushAll(out.sink);
  if (memory != nullptr) *memory = takePending(out.sink);
  return !out.sink.failed;
}

bool writeReport(const ConfigImage& image, BurstlexEntry decoder, std::FILE* report,
                 std::string* memory) {
  DecoderLibrary library;
  library.decode = decoder;
  return writeOutput(image, library, OutputFormat::kReport, report, memory);
}

int runRemtab(int argc, char** argv) {
  const CommandLine line = parseCommandLine(argc, argv);
  switch (line.action) {
    case CommandLine::Action::kBad:
      return badCommandLine(line);
    case CommandLine::Action::kHelp:
      writeMessage(stdout, usageText());
      return 0;
    case CommandLine::Action::kVersion:
      writeMessage(stdout, versionText());
      return 0;
    case CommandLine::Action::kRun:
      break;
  }
  const char* inputPath = line.input.c_str();
  const bool toStandardOutput = line.output == "-";
  Console console;
  if (toStandardOutput) console.messages = stderr;
  const std::string outputPath = line.output.empty()
                                     ? outputPathFor(line.input, formatInfo(line.format).extension)
                                     : line.output;
  const DecoderLibrary decoder = loadDecoderLibrary();
  if (decoder.decode == nullptr)
    return failWith(console, formatted("Failed to load %s\n", decoderLibraryName()));

  InputFile input;
  if (int status = readInput(console, inputPath, input)) return status;
  const ConfigImage image{input.bytes.get(), input.length};
  if (toStandardOutput) return writeToStandardOutput(console, image, decoder, line.format);

  // Creating the output would replace the input with it.
  if (outputPath == line.input || sameExistingFile(inputPath, outputPath.c_str())) {
    return failWith(console,
                    formatted("Refusing to overwrite input file: \"%s\"\n", outputPath.c_str()));
  }
  OutputFile output;
  const char* mode = formatInfo(line.format).ownLineEnds ? "wb" : "w";
  if (!openOutputFile(outputPath, mode, &output)) {
    return failWith(console, formatted("Can't create output file: \"%s\"\n", outputPath.c_str()));
  }
  const bool written = writeOutput(image, decoder, line.format, output.stream, nullptr);
  if (!closeOutputFile(output, written)) {
    return failWith(console, formatted("Error writing output file: \"%s\"\n", outputPath.c_str()));
  }
  return 0;
}
