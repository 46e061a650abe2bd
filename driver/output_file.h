// The output file of a run, written so that a failed run never loses what was
// there: a regular file (or a new one) is written under a name of its own in
// the same folder and put in its place only once the whole output is written
// and on the disk; anything else (a device, a FIFO, standard output) is
// written where it is. A failed write removes nothing but that new file.
#ifndef DRIVER_OUTPUT_FILE_H_
#define DRIVER_OUTPUT_FILE_H_

#include <cstdio>
#include <string>

struct OutputFile {
  std::FILE* stream = nullptr;
  std::string target;     // the file that ends up holding the output (links followed)
  std::string temporary;  // where it is written first; empty when written in place
};

// Opens the output at `path` with the fopen `mode` ("w" or "wb"). False when it
// cannot be created.
bool openOutputFile(const std::string& path, const char* mode, OutputFile* output);

// Closes the output. `written`: everything was handed to the stream without a
// failed write. Answers whether the output is now complete at its place; when
// not, the file written first is removed and the target is as it was.
bool closeOutputFile(OutputFile& output, bool written);

#endif  // DRIVER_OUTPUT_FILE_H_
