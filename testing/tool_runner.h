// Runs the built remtab binary on files in a temporary folder, as a user would.
#ifndef TESTING_TOOL_RUNNER_H_
#define TESTING_TOOL_RUNNER_H_

#include <cstdint>
#include <string>
#include <vector>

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

struct ToolRun {
  int status = -1;  // the exit status, 0..255
  std::string out;  // standard output
  std::string err;  // standard error
};

// Runs `binary` with `args` in the folder `workDir`. `libraryPath`, when not
// empty, is put on LD_LIBRARY_PATH. Arguments are passed without a shell.
ToolRun runTool(const std::string& binary, const std::vector<std::string>& args,
                const std::string& workDir, const std::string& libraryPath = "");

#endif  // TESTING_TOOL_RUNNER_H_
