// POSIX side of the platform layer: paths are the bytes the system takes, the
// loader's own search, stat for file identity.
#include <dlfcn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "platform/platform.h"

namespace {

constexpr int kMostLinksFollowed = 40;  // as the system's own limit (ELOOP)

// The folder part of `path`, with its slash; empty for a bare name.
std::string folderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The system's own files: devices, and the process's open files (/dev/stdout
// leads to /proc/self/fd/1, which names whatever standard output is).
bool isSystemPath(const std::string& path) {
  return path.rfind("/dev/", 0) == 0 || path.rfind("/proc/", 0) == 0;
}

// What the link at `path` holds; empty when it cannot be read.
std::string linkTarget(const std::string& path) {
  std::string target(256, '\0');
  while (true) {
    const ssize_t length = readlink(path.c_str(), &target[0], target.size());
    if (length < 0) return std::string();
    if (static_cast<size_t>(length) < target.size()) {
      target.resize(static_cast<size_t>(length));
      return target;
    }
    target.resize(target.size() * 2);
  }
}

// The permission bits a new file gets from this process.
mode_t newFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

std::vector<std::string> programArguments(int argc, char** argv) {
  return std::vector<std::string>(argv, argv + argc);
}

std::FILE* openFile(const char* path, const char* mode) {
  return std::fopen(path, mode);
}

bool removeFile(const char* path) {
  return std::remove(path) == 0;
}

OutputPlace outputPlaceOf(const char* path) {
  const OutputPlace inPlace{path, false};
  std::string current = path;
  for (int followed = 0; followed <= kMostLinksFollowed; ++followed) {
    if (isSystemPath(current)) return inPlace;
    struct stat info;
    if (lstat(current.c_str(), &info) != 0) return OutputPlace{current, true};
    if (!S_ISLNK(info.st_mode)) return S_ISREG(info.st_mode) ? OutputPlace{current, true} : inPlace;
    std::string target = linkTarget(current);
    if (target.empty()) return inPlace;
    current = target[0] == '/' ? target : folderOf(current) + target;
  }
  return inPlace;  // a loop of links: opening it fails
}

std::FILE* createFileBeside(const char* path, const char* mode, std::string* created) {
  const std::string target = path;
  const std::string folder = folderOf(target);
  std::string name = folder + "." + target.substr(folder.size()) + ".XXXXXX";
  const int fd = mkstemp(&name[0]);
  if (fd < 0) return nullptr;
  struct stat info;
  const mode_t permissions = stat(path, &info) == 0 ? (info.st_mode & 07777) : newFileMode();
  std::FILE* file = fchmod(fd, permissions) == 0 ? fdopen(fd, mode) : nullptr;
  if (file == nullptr) {
    close(fd);
    unlink(name.c_str());
    return nullptr;
  }
  *created = name;
  return file;
}

bool flushToDisk(std::FILE* file) {
  return std::fflush(file) == 0 && fsync(fileno(file)) == 0;
}

bool replaceFile(const char* from, const char* to) {
  return std::rename(from, to) == 0;
}

void setBinaryMode(std::FILE*) {}

void writeMessage(std::FILE* stream, const std::string& text) {
  std::fputs(text.c_str(), stream);
  std::fflush(stream);
}

bool isConsole(std::FILE*) {
  return false;
}

const char* decoderLibraryName() {
  return "libburstlex.so";
}

// The loader never looks in the current folder for a bare name by itself: only
// an entry of LD_LIBRARY_PATH or of the RUNPATH that is empty or relative would
// send it there. The program's RUNPATH holds only $ORIGIN-based entries, and
// LD_LIBRARY_PATH is the user's (an empty entry in it would reach the current
// folder for every library of every program, long before this call).
void* openProgramLibrary(const char* name) {
  return dlopen(name, RTLD_NOW | RTLD_LOCAL);
}

void* openLibrary(const char* path) {
  return dlopen(path, RTLD_NOW | RTLD_LOCAL);
}

void* findSymbol(void* library, const char* name) {
  return dlsym(library, name);
}

void closeLibrary(void* library) {
  dlclose(library);
}

bool isRegularFile(const char* path) {
  struct stat info;
  return stat(path, &info) == 0 && S_ISREG(info.st_mode);
}

bool sameExistingFile(const char* a, const char* b) {
  struct stat first, second;
  if (stat(a, &first) != 0 || stat(b, &second) != 0) return false;
  return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

int64_t fileLength(std::FILE* file) {
  struct stat info;
  if (fstat(fileno(file), &info) != 0) return -1;
  return static_cast<int64_t>(info.st_size);
}
