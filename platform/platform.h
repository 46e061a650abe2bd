// The little the program needs from the operating system beyond standard C++:
// loading the decoder library, and telling whether two paths name one file.
#ifndef PLATFORM_PLATFORM_H_
#define PLATFORM_PLATFORM_H_

#include <cstdint>
#include <cstdio>

// The decoder library's file name, loaded by bare name with the ordinary search.
const char* decoderLibraryName();

// Loads a library by bare file name; null when it cannot be loaded.
void* openLibrary(const char* name);
// The address of an exported symbol; null when there is none.
void* findSymbol(void* library, const char* name);
void closeLibrary(void* library);

// Whether `path` (a symbolic link followed) is an existing regular file.
bool isRegularFile(const char* path);

// Whether both paths exist and name the same file: the same device and inode;
// on Windows the same volume serial number and file index.
bool sameExistingFile(const char* a, const char* b);

// The length in bytes of a file open for reading; -1 when it cannot be told.
int64_t fileLength(std::FILE* file);

#endif  // PLATFORM_PLATFORM_H_
