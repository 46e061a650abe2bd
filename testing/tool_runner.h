// Runs the built remtab binary on files in a temporary folder, as a user would.
// The POSIX side runs it with fork and exec, the Windows side with CreateProcess.
#ifndef TESTING_TOOL_RUNNER_H_
#define TESTING_TOOL_RUNNER_H_

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#if defined(_WIN32)
// exit(-1) reaches a Windows parent whole, as the exit code 0xFFFFFFFF.
constexpr int kFailedStatus = -1;
// What a text-mode stream (the report, the console) writes for "\n".
constexpr char kHostLineEnd[] = "\r\n";
#else
// A POSIX parent sees the low 8 bits of exit(-1).
constexpr int kFailedStatus = 255;
constexpr char kHostLineEnd[] = "\n";
#endif

// A folder that exists for the life of the object, removed with all it holds.
struct TempDir {
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::string path;
  std::string file(const std::string& name) const { return path + "/" + name; }
};

void writeFile(const std::string& path, const std::vector<uint8_t>& bytes);
void writeFile(const std::string& path, const std::string& text);
bool fileExists(const std::string& path);
std::string readFile(const std::string& path);

// `text` with each "\n" as a text-mode stream of this host writes it.
std::string withHostLineEnds(const std::string& text);
// The reverse: each host line end in `text` back to "\n", for tests that look
// at a report file's rows (that the line ends are right is driver/run_test's).
std::string withoutHostLineEnds(const std::string& text);

// Where the build put `file`, given as REMTAB_BINARY or REMTAB_DECODER: on POSIX
// that is its path; on Windows it is a bare name, looked for beside the running
// test binary, so that the build folder runs anywhere (under Wine too).
std::string builtFile(const std::string& file);

struct ToolRun {
  int status = -1;  // the exit status as the parent sees it (see kFailedStatus)
  std::string out;  // standard output
  std::string err;  // standard error
};

// Environment variables set for the child alone: name and value.
using Environment = std::vector<std::pair<std::string, std::string>>;

// Runs `binary` with `args` in the folder `workDir`. Arguments are passed
// without a shell (on Windows quoted so that the child's C runtime parses them
// back unchanged). `libraryPath`, when not empty, is a folder whose decoder
// library the run loads instead of the one built beside the binary: on POSIX
// the folder goes on LD_LIBRARY_PATH, which wins over the binary's RUNPATH; on
// Windows, where a program's own folder is searched first, a copy of the
// binary runs from a temporary folder holding copies of that folder's DLLs.
ToolRun runTool(const std::string& binary, const std::vector<std::string>& args,
                const std::string& workDir, const std::string& libraryPath = "",
                const Environment& environment = {});

#endif  // TESTING_TOOL_RUNNER_H_
