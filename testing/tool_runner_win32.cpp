// Windows side of the tool runner: the child is started with CreateProcessW, its
// command line quoted for the C runtime's parser, its standard output and error
// sent to files in its working folder. Paths and arguments are UTF-8 here, as in
// the tool, and UTF-16 in every call to the system.
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/utf16.h"
#include "testing/tool_runner.h"

namespace {

namespace fs = std::filesystem;

std::wstring wide(const std::string& utf8) {
  const std::u16string units = utf16FromUtf8(utf8);
  return std::wstring(units.begin(), units.end());
}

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
  const HANDLE file = CreateFileW(wide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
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
      SetEnvironmentVariableW(wide(name).c_str(), wide(value).c_str());
    }
  }
  ~EnvironmentOverride() {
    for (const Saved& old : saved_) {
      SetEnvironmentVariableW(old.name.c_str(), old.had ? old.value.c_str() : nullptr);
    }
  }
  EnvironmentOverride(const EnvironmentOverride&) = delete;
  EnvironmentOverride& operator=(const EnvironmentOverride&) = delete;

 private:
  struct Saved {
    std::wstring name;
    bool had = false;
    std::wstring value;
  };
  static Saved current(const std::string& name) {
    Saved old;
    old.name = wide(name);
    const DWORD size = GetEnvironmentVariableW(old.name.c_str(), nullptr, 0);
    if (size == 0) return old;
    old.had = true;
    old.value.resize(size);
    old.value.resize(GetEnvironmentVariableW(old.name.c_str(), &old.value[0], size));
    return old;
  }
  std::vector<Saved> saved_;
};

// Copies `binary` and the DLLs of `libraryPath` into `folder`; answers the copy
// of the binary, which loads those DLLs before any others.
std::string stageBeside(const std::string& binary, const std::string& libraryPath,
                        const std::string& folder) {
  const fs::path copy = fs::u8path(folder) / fs::u8path(binary).filename();
  fs::copy_file(fs::u8path(binary), copy);
  for (const fs::directory_entry& entry : fs::directory_iterator(fs::u8path(libraryPath))) {
    if (entry.path().extension() == ".dll") {
      fs::copy_file(entry.path(), fs::u8path(folder) / entry.path().filename());
    }
  }
  return copy.u8string();
}

}  // namespace

TempDir::TempDir() {
  static unsigned serial = 0;
  const fs::path base = fs::temp_directory_path();
  for (int attempt = 0; attempt < 1000; ++attempt) {
    const std::string name =
        "remtab-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(serial++);
    // create_directory answers false for a folder that was there already.
    if (fs::create_directory(base / name)) {
      path = (base / name).u8string();
      return;
    }
  }
  throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir() {
  std::error_code ignored;
  fs::remove_all(fs::u8path(path), ignored);
}

std::string builtFile(const std::string& file) {
  wchar_t self[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
  if (length == 0 || length == MAX_PATH) throw std::runtime_error("cannot locate the test binary");
  return (fs::path(self).parent_path() / fs::u8path(file)).u8string();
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
  std::wstring wideCommandLine = wide(commandLine);

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = createInheritable(outPath);
  startup.hStdError = createInheritable(errPath);
  PROCESS_INFORMATION process{};
  BOOL started = FALSE;
  DWORD startError = 0;
  // Under Wine a process start now and then fails while many tests start
  // processes at once; a few tries a moment apart tell that from a real fault.
  for (int attempt = 0; attempt < 5 && !started; ++attempt) {
    if (attempt > 0) Sleep(250);
    const EnvironmentOverride childEnvironment(environment);
    started = CreateProcessW(wide(program).c_str(), &wideCommandLine[0], nullptr, nullptr, TRUE, 0,
                             nullptr, wide(workDir).c_str(), &startup, &process);
    if (!started) startError = GetLastError();
  }
  CloseHandle(startup.hStdOutput);
  CloseHandle(startup.hStdError);
  if (!started) {
    throw std::runtime_error("cannot start " + program + " (error " + std::to_string(startError) +
                             ")");
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);

  ToolRun run;
  run.status = static_cast<int>(code);
  run.out = readFile(outPath);
  run.err = readFile(errPath);
  DeleteFileW(wide(outPath).c_str());
  DeleteFileW(wide(errPath).c_str());
  return run;
}
