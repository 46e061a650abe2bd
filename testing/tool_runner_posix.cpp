// POSIX side of the tool runner: the child is forked and exec'd with its
// standard output and error sent to files in its working folder.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "testing/tool_runner.h"

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "remtab-XXXXXX").string();
  // mkdtemp overwrites the six X's in place, so it needs a writable buffer, and creates the
  // folder.
  if (mkdtemp(&pattern[0]) == nullptr) throw std::runtime_error("mkdtemp failed");
  path = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path, ignored);
}

std::string builtFile(const std::string& file) {
  return file;
}

ToolRun runTool(const std::string& binary, const std::vector<std::string>& args,
                const std::string& workDir, const std::string& libraryPath,
                const Environment& environment) {
  // The child opens these after its chdir, so a relative workDir would be resolved a second time
  // there.
  const std::string outPath = workDir + "/.stdout", errPath = workDir + "/.stderr";
  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    // _exit leaves the parent's copied stdio buffers unflushed and its exit handlers unrun.
    if (chdir(workDir.c_str()) != 0) _exit(127);
    const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (out < 0 || err < 0) _exit(127);
    dup2(out, 1);
    dup2(err, 2);
    if (libraryPath.empty()) {
      // Keeps a value inherited from the test's own environment from choosing the library.
      unsetenv("LD_LIBRARY_PATH");
    } else {
      setenv("LD_LIBRARY_PATH", libraryPath.c_str(), 1);
    }
    // Set last, so an LD_LIBRARY_PATH entry here overrides the one above; the parent's environment
    // stays unchanged.
    for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(binary.c_str()));
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(binary.c_str(), argv.data());
    // Reached only when execv fails, as success replaces the process.
    _exit(127);
  }
  int raw = 0;
  waitpid(child, &raw, 0);
  ToolRun run;
  // A signal death becomes 128 plus its number: SIGSEGV, 11, gives 139. A child's exit(-1) gives
  // 255, matching kFailedStatus.
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
  // The child has ended by now, so its own output is complete.
  run.out = readFile(outPath);
  run.err = readFile(errPath);
  std::remove(outPath.c_str());
  std::remove(errPath.c_str());
  return run;
}
