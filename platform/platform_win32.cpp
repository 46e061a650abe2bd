// Windows side of the platform layer: UTF-8 paths in and out of the system's
// UTF-16 calls, the decoder library by full path from the program's folder,
// and file identity by volume serial number and file index.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstring>
#include <cwchar>

#include "platform/platform.h"
#include "platform/utf16.h"

// The C runtime's own splitting of the UTF-16 command line, as it gives it to
// wmain; msvcrt.dll exports it, the headers do not declare it.
struct CrtStartupInfo {
  int newMode;
};
extern "C" int __cdecl __wgetmainargs(int* argc, wchar_t*** argv, wchar_t*** environment,
                                      int expandWildcards, CrtStartupInfo* startup);

namespace {

// wchar_t is a UTF-16 unit on Windows.
static_assert(sizeof(wchar_t) == sizeof(char16_t), "wchar_t holds UTF-16");

std::wstring wide(const char* utf8) {
  const std::u16string units = utf16FromUtf8(utf8);
  return std::wstring(units.begin(), units.end());
}

std::string utf8(const wchar_t* text, size_t length) {
  const std::u16string units(text, text + length);
  return utf8FromUtf16(units.data(), units.size());
}

// The folder of the running program, without a trailing backslash; empty when
// it cannot be told.
std::wstring programFolder() {
  std::wstring path(MAX_PATH, L'\0');
  while (true) {
    const DWORD length = GetModuleFileNameW(nullptr, &path[0], static_cast<DWORD>(path.size()));
    if (length == 0) return std::wstring();
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);  // cut short: try again with room for more
  }
  const size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

// For a library loaded by full path: the libraries it imports are looked for in
// its own folder, the program's folder and the system folder only.
constexpr DWORD kFullPathSearch =
    LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_DEFAULT_DIRS;

struct FileIdentity {
  DWORD type = FILE_TYPE_UNKNOWN;  // FILE_TYPE_DISK for files and folders
  BY_HANDLE_FILE_INFORMATION info{};
};

// Asks about `path` without reading or writing it: no access rights, shared with
// everyone, reparse points followed; folders too (FILE_FLAG_BACKUP_SEMANTICS).
// A device or a pipe answers too, with its own type, and does not block.
bool identify(const char* path, FileIdentity& identity) {
  const HANDLE handle =
      CreateFileW(wide(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  identity.type = GetFileType(handle);
  const bool known =
      identity.type == FILE_TYPE_DISK && GetFileInformationByHandle(handle, &identity.info);
  CloseHandle(handle);
  return known;
}

// The folder part of `path`, with its separator; empty for a bare name.
std::string folderOf(const std::string& path) {
  const size_t separator = path.find_last_of("\\/:");
  return separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
}

// The path a symbolic link (or other reparse point) at `path` leads to; empty
// when it cannot be told.
std::string finalPathOf(const char* path) {
  const HANDLE handle =
      CreateFileW(wide(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return std::string();
  std::wstring final(MAX_PATH, L'\0');
  DWORD length = GetFinalPathNameByHandleW(handle, &final[0], static_cast<DWORD>(final.size()), 0);
  if (length >= final.size()) {
    final.resize(length + 1);
    length = GetFinalPathNameByHandleW(handle, &final[0], static_cast<DWORD>(final.size()), 0);
  }
  CloseHandle(handle);
  if (length == 0 || length >= final.size()) return std::string();
  return utf8(final.data(), length);
}

}  // namespace

std::vector<std::string> programArguments(int argc, char** argv) {
  int count = 0;
  wchar_t** arguments = nullptr;
  wchar_t** environment = nullptr;
  CrtStartupInfo startup{0};
  if (__wgetmainargs(&count, &arguments, &environment, 0, &startup) != 0 || arguments == nullptr) {
    return std::vector<std::string>(argv, argv + argc);
  }
  std::vector<std::string> result;
  for (int i = 0; i < count; ++i) result.push_back(utf8(arguments[i], std::wcslen(arguments[i])));
  return result;
}

std::FILE* openFile(const char* path, const char* mode) {
  return _wfopen(wide(path).c_str(), wide(mode).c_str());
}

bool removeFile(const char* path) {
  return _wremove(wide(path).c_str()) == 0;
}

OutputPlace outputPlaceOf(const char* path) {
  const OutputPlace inPlace{path, false};
  FileIdentity identity;
  if (!identify(path, identity)) {
    // Nothing there yet, or a device that answers no file information (NUL, CON).
    return identity.type == FILE_TYPE_UNKNOWN ? OutputPlace{path, true} : inPlace;
  }
  if ((identity.info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return inPlace;
  const DWORD own = GetFileAttributesW(wide(path).c_str());
  if (own != INVALID_FILE_ATTRIBUTES && (own & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    const std::string final = finalPathOf(path);
    return final.empty() ? inPlace : OutputPlace{final, true};
  }
  return OutputPlace{path, true};
}

std::FILE* createFileBeside(const char* path, const char* mode, std::string* created) {
  const std::string target = path;
  const std::string folder = folderOf(target);
  const int translation = std::strchr(mode, 'b') != nullptr ? _O_BINARY : _O_TEXT;
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".%lx-%u.tmp", GetCurrentProcessId(), attempt);
    const std::string name = folder + "." + target.substr(folder.size()) + suffix;
    const HANDLE handle = CreateFileW(wide(name.c_str()).c_str(), GENERIC_WRITE, 0, nullptr,
                                      CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      if (GetLastError() == ERROR_FILE_EXISTS) continue;
      return nullptr;
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | translation);
    std::FILE* file = fd >= 0 ? _fdopen(fd, mode) : nullptr;
    if (file == nullptr) {
      if (fd >= 0) {
        _close(fd);
      } else {
        CloseHandle(handle);
      }
      removeFile(name.c_str());
      return nullptr;
    }
    *created = name;
    return file;
  }
  return nullptr;
}

bool flushToDisk(std::FILE* file) {
  return std::fflush(file) == 0 && _commit(_fileno(file)) == 0;
}

bool replaceFile(const char* from, const char* to) {
  return MoveFileExW(wide(from).c_str(), wide(to).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

void setBinaryMode(std::FILE* stream) {
  _setmode(_fileno(stream), _O_BINARY);
}

bool isConsole(std::FILE* stream) {
  const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
  DWORD mode;
  return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode);
}

void writeMessage(std::FILE* stream, const std::string& text) {
  std::fflush(stream);
  if (isConsole(stream)) {
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    const std::wstring units = wide(text.c_str());
    DWORD written;
    WriteConsoleW(handle, units.data(), static_cast<DWORD>(units.size()), &written, nullptr);
    return;
  }
  std::fputs(text.c_str(), stream);
  std::fflush(stream);
}

const char* decoderLibraryName() {
  return "Burstlex.dll";
}

void* openProgramLibrary(const char* name) {
  const std::wstring file = wide(name);
  const std::wstring folder = programFolder();
  if (!folder.empty()) {
    const HMODULE beside =
        LoadLibraryExW((folder + L"\\" + file).c_str(), nullptr, kFullPathSearch);
    if (beside != nullptr) return beside;
  }
  return LoadLibraryExW(file.c_str(), nullptr, LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
}

void* openLibrary(const char* path) {
  // The search flags for a full path want it absolute.
  const std::wstring given = wide(path);
  const DWORD length = GetFullPathNameW(given.c_str(), 0, nullptr, nullptr);
  if (length == 0) return nullptr;
  std::wstring full(length, L'\0');
  full.resize(GetFullPathNameW(given.c_str(), length, &full[0], nullptr));
  return LoadLibraryExW(full.c_str(), nullptr, kFullPathSearch);
}

void* findSymbol(void* library, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

void closeLibrary(void* library) {
  FreeLibrary(static_cast<HMODULE>(library));
}

bool isRegularFile(const char* path) {
  FileIdentity identity;
  return identify(path, identity) &&
         (identity.info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool sameExistingFile(const char* a, const char* b) {
  FileIdentity first, second;
  if (!identify(a, first) || !identify(b, second)) return false;
  return first.info.dwVolumeSerialNumber == second.info.dwVolumeSerialNumber &&
         first.info.nFileIndexHigh == second.info.nFileIndexHigh &&
         first.info.nFileIndexLow == second.info.nFileIndexLow;
}

int64_t fileLength(std::FILE* file) {
  return _filelengthi64(_fileno(file));
}
