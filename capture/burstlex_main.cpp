// The burstlex command: decodes IR captures of any common form with the decoder library and
// prints a line per decode, or renders a protocol's code (see command_options.cpp).
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "burstlex/burstlex.h"
#include "capture/capture_reader.h"
#include "capture/capture_rows.h"
#include "capture/command_options.h"
#include "capture/input_lines.h"
#include "capture/render_command.h"
#include "platform/platform.h"

namespace {

// Options are settled first: an error, help, the version or a rendered code ends the program
// before any input is opened. Otherwise decodeInputs goes through the inputs in order, and
// decodeInput gives each a reader of its own, whose sink turns every capture into rows and writes
// them out. Faults go to standard error and only turn the exit status to 1, so the inputs after a
// bad one are still decoded.
void writeOut(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
}

// Decodes one input; false when it had a fault.
bool decodeInput(const std::string& name, std::FILE* file, const CommandOptions& options,
                 CaptureRows& rows) {
  bool clean = true;
  // Standard input may be fed by a receiver still running, so its rows are flushed after each
  // capture; rows from files stay buffered.
  const bool live = file == stdin;
  std::string lines;
  CaptureSink sink;
  sink.capture = [&](const Capture& capture) {
    lines.clear();
    appendCaptureRows(rows, capture, lines);
    writeOut(lines);
    if (live) std::fflush(stdout);
  };
  sink.fault = [&](const InputFault& fault) {
    clean = false;
    if (fault.line == 0) {
      std::fprintf(stderr, "burstlex: %s: %s\n", name.c_str(), fault.reason.c_str());
    } else {
      std::fprintf(stderr, "burstlex: %s:%u: %s\n", name.c_str(), fault.line, fault.reason.c_str());
    }
  };
  CaptureReader reader = captureReader(name, options.carrierHz);
  readCaptureFile(file, reader, sink);
  // A failed read ends the input just as its end does; only ferror tells them apart.
  if (std::ferror(file)) {
    std::fprintf(stderr, "burstlex: %s: a read failed\n", name.c_str());
    clean = false;
  }
  return clean;
}

int decodeInputs(const CommandOptions& options) {
  CaptureRowsPtr rows = captureRows(options.format);
  writeOut(rowsHeader(options.format));
  std::vector<std::string> files = options.files;
  if (files.empty()) files.push_back("-");
  bool clean = true;
  for (const std::string& name : files) {
    BurstlexForgetShapes();  // each file's generic readings alike among themselves, not others'
    if (name == "-") {
      // The call stands left of &&, so it runs even after an earlier fault; the other way round,
      // the first fault would skip all later inputs.
      clean = decodeInput(name, stdin, options, *rows) && clean;
      continue;
    }
    std::FILE* file = openFile(name.c_str(), "rb");  // by its UTF-8 name, on Windows too
    if (file == nullptr) {
      std::fprintf(stderr, "burstlex: %s: %s\n", name.c_str(), std::strerror(errno));
      clean = false;
      continue;
    }
    clean = decodeInput(name, file, options, *rows) && clean;
    std::fclose(file);
  }
  // Buffered rows may fail to be written only here, on a full disk for instance.
  if (std::fflush(stdout) != 0) {
    std::fprintf(stderr, "burstlex: writing the output failed\n");
    return 1;
  }
  return clean ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments = programArguments(argc, argv);  // UTF-8 everywhere
  // The program's name is dropped; an empty list has none, and begin() + 1 would then point past
  // its end.
  const CommandOptions options = parseOptions(
      std::vector<std::string>(arguments.begin() + (arguments.empty() ? 0 : 1), arguments.end()));
  if (!options.error.empty()) {
    std::fprintf(stderr, "burstlex: %s\n%s", options.error.c_str(), kUsage);
    return 1;
  }
  if (options.help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (options.version) {
    std::printf("burstlex %s\n", BurstlexVersion());
    return 0;
  }
  if (options.render) {
    std::string out, error;
    if (!renderCode(options, &out, &error)) {
      std::fprintf(stderr, "burstlex: %s\n", error.c_str());
      return 1;
    }
    writeOut(out);
    return 0;
  }
  return decodeInputs(options);
}
