// POSIX side of the platform layer: paths are the bytes the system takes, the
// loader's own search, stat for file identity.
#include <dlfcn.h>
#include <sys/stat.h>

#include "platform/platform.h"

std::vector<std::string> programArguments(int argc, char** argv) {
  return std::vector<std::string>(argv, argv + argc);
}

std::FILE* openFile(const char* path, const char* mode) {
  return std::fopen(path, mode);
}

bool removeFile(const char* path) {
  return std::remove(path) == 0;
}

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
