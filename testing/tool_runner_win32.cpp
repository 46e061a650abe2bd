// Windows side of the tool runner: the child is started with CreateProcess, its
// command line quoted for the C runtime's parser, its standard output and error
// sent to files in its working folder.
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <stdexcept>

#include "testing/tool_runner.h"

namespace {

// One argument as the C runtime's command-line parser reads it back: quoted
// when it holds blanks or quotes, or is empty; backslashes doubled only where
// they come before a quote.
std::string quoted(const std::string& arg) {
  if (!arg.empty() && arg.find_first_of(" \t\n\v\"") == std::string::npos) return arg;
  std::string out = "\"";
  size_t backslashes = 0;
  for (char c : arg) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    out.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
    backslashes = 0;
    out += c;
  }
  out.append(2 * backslashes, '\\');
  return out + '"';
}

// A file the child inherits as its standard output or error.
HANDLE createInheritable(const std::string& path) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  const HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                                  CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot create " + path);
  return file;
}

// Environment variables changed while the object lives, for a child to
// inherit; their old values come back afterwards.
class EnvironmentOverride {
 public:
  explicit EnvironmentOverride(const Environment& environment) {
    for (const auto& [name, value] : environment) {
      saved_.push_back(current(name));
      SetEnvironmentVariableA(name.c_str(), value.c_str());
    }
  }
  ~EnvironmentOverride() {
    for (const Saved& old : saved_) {
      SetEnvironmentVariableA(old.name.c_str(), old.had ? old.value.c_str() : nullptr);
    }
  }
  EnvironmentOverride(const EnvironmentOverride&) = delete;
  EnvironmentOverride& operator=(const EnvironmentOverride&) = delete;

 private:
  struct Saved {
    std::string name;
    bool had = false;
    std::string value;
  };
  static Saved current(const std::string& name) {
    Saved old;
    old.name = name;
    const DWORD size = GetEnvironmentVariableA(name.c_str(), nullptr, 0);
    if (size == 0) return old;
    old.had = true;
    old.value.resize(size);
    old.value.resize(GetEnvironmentVariableA(name.c_str(), &old.value[0], size));
    return old;
  }
  std::vector<Saved> saved_;
};

// Copies `binary` and the DLLs of `libraryPath` into `folder`; answers the copy
// of the binary, which loads those DLLs before any others.
std::string stageBeside(const std::string& binary, const std::string& libraryPath,
                        const std::string& folder) {
  namespace fs = std::filesystem;
  const fs::path copy = fs::path(folder) / fs::path(binary).filename();
  fs::copy_file(binary, copy);
  for (const fs::directory_entry& entry : fs::directory_iterator(libraryPath)) {
    if (entry.path().extension() == ".dll") {
      fs::copy_file(entry.path(), fs::path(folder) / entry.path().filename());
    }
  }
  return copy.string();
}

}  // namespace

TempDir::TempDir() {
  static unsigned serial = 0;
  const std::filesystem::path base = std::filesystem::temp_directory_path();
  for (int attempt = 0; attempt < 1000; ++attempt) {
    const std::string name =
        "remtab-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(serial++);
    // create_directory answers false for a folder that was there already.
    if (std::filesystem::create_directory(base / name)) {
      path = (base / name).string();
      return;
    }
  }
  throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path, ignored);
}

std::string builtFile(const std::string& file) {
  char self[MAX_PATH];
  const DWORD length = GetModuleFileNameA(nullptr, self, MAX_PATH);
  if (length == 0 || length == MAX_PATH) throw std::runtime_error("cannot locate the test binary");
  return (std::filesystem::path(self).parent_path() / file).string();
}

ToolRun runTool(const std::string& binary, const std::vector<std::string>& args,
                const std::string& workDir, const std::string& libraryPath,
                const Environment& environment) {
  const std::string outPath = workDir + "/.stdout", errPath = workDir + "/.stderr";
  std::optional<TempDir> staging;
  if (!libraryPath.empty()) staging.emplace();
  const std::string program = staging ? stageBeside(binary, libraryPath, staging->path) : binary;
  std::string commandLine = quoted(program);
  for (const std::string& arg : args) commandLine += " " + quoted(arg);

  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = createInheritable(outPath);
  startup.hStdError = createInheritable(errPath);
  PROCESS_INFORMATION process{};
  BOOL started;
  {
    const EnvironmentOverride childEnvironment(environment);
    started = CreateProcessA(program.c_str(), &commandLine[0], nullptr, nullptr, TRUE, 0, nullptr,
                             workDir.c_str(), &startup, &process);
  }
  CloseHandle(startup.hStdOutput);
  CloseHandle(startup.hStdError);
  if (!started) throw std::runtime_error("cannot start " + program);
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);

  ToolRun run;
  run.status = static_cast<int>(code);
  run.out = readFile(outPath);
  run.err = readFile(errPath);
  std::remove(outPath.c_str());
  std::remove(errPath.c_str());
  return run;
}
