// Windows side of the platform layer: LoadLibraryA, and file identity by volume
// serial number and file index.
#include <io.h>
#include <windows.h>

#include "platform/platform.h"

namespace {

struct FileIdentity {
  DWORD type = FILE_TYPE_UNKNOWN;  // FILE_TYPE_DISK for files and folders
  BY_HANDLE_FILE_INFORMATION info{};
};

// Asks about `path` without reading or writing it: no access rights, shared with
// everyone, reparse points followed; folders too (FILE_FLAG_BACKUP_SEMANTICS).
// A device or a pipe answers too, with its own type, and does not block.
bool identify(const char* path, FileIdentity& identity) {
  const HANDLE handle = CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  identity.type = GetFileType(handle);
  const bool known =
      identity.type == FILE_TYPE_DISK && GetFileInformationByHandle(handle, &identity.info);
  CloseHandle(handle);
  return known;
}

}  // namespace

const char* decoderLibraryName() {
  return "Burstlex.dll";
}

void* openLibrary(const char* name) {
  return LoadLibraryA(name);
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
