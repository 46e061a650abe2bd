// The little the program needs from the operating system beyond standard C++:
// its arguments, files by path, console messages, loading the decoder library,
// and telling whether two paths name one file. Paths are UTF-8 throughout the
// program; on Windows this layer alone turns them into the system's UTF-16
// names, so that a name in any script reaches the file it names.
#ifndef PLATFORM_PLATFORM_H_
#define PLATFORM_PLATFORM_H_

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// The program's arguments, the program's own name first. POSIX: argv as given,
// bytes unchanged. Windows: the UTF-16 command line split by the C runtime's own
// rules (those that give main its argv), each argument in UTF-8; argv, which the
// ANSI code page has already cut down, is not used.
std::vector<std::string> programArguments(int argc, char** argv);

// Opens the file at `path` with an fopen mode ("rb", "w", ...); null when it
// cannot be opened or created. "w" replaces an existing file.
std::FILE* openFile(const char* path, const char* mode);
// Removes the file at `path`; answers whether it did.
bool removeFile(const char* path);

// Where an output named by `path` is written. A regular file, or a path that
// names nothing yet, is `replaced`: the output goes to a new file beside it
// that takes its place only once complete. Anything else (a device, a FIFO, a
// folder, standard output as /dev/stdout or /proc/self/fd/1) is written where
// it is and never removed. Symbolic links are followed: `path` of the answer
// is the file they lead to, so the link itself stays.
struct OutputPlace {
  std::string path;
  bool replaced = true;
};
OutputPlace outputPlaceOf(const char* path);

// Creates a new, empty file in the folder of `path` under a name of its own
// and opens it with the fopen `mode` ("w" or "wb"); its permissions are those
// of the file at `path`, or those a new file gets when there is none. Null when
// it cannot be created; else its name is in `created`.
std::FILE* createFileBeside(const char* path, const char* mode, std::string* created);

// Hands what `file` holds to the disk (fflush, then the system's own flush of
// the file); false when either fails.
bool flushToDisk(std::FILE* file);

// Puts the file at `from` in the place of `to` in one step, replacing what was
// there (POSIX rename; on Windows the replacing move). False when it cannot.
bool replaceFile(const char* from, const char* to);

// Lets `stream` write bytes as they are: on Windows the end of text mode's
// line-end translation; nothing to do on POSIX.
void setBinaryMode(std::FILE* stream);

// Writes a run-level message (UTF-8) to `stream`, standard output or standard
// error, and flushes it. To a file or a pipe the bytes go through the stream as
// they are (its text mode writes the host's line ends); to a Windows console
// they go as UTF-16 through the console's own call, so that a path shows as the
// user typed it, whatever the console's code page.
void writeMessage(std::FILE* stream, const std::string& text);

// Whether `stream` is a Windows console, where writeMessage turns UTF-8 into
// the console's own characters; false on POSIX, whose terminals read UTF-8.
bool isConsole(std::FILE* stream);

// The decoder library's file name.
const char* decoderLibraryName();

// Loads the library called `name` from where the program's own libraries are,
// never from the current folder. POSIX: the loader's search for a bare name:
// LD_LIBRARY_PATH, then the program's RUNPATH (its own folder, then ../lib
// beside it), then the system's folders. Windows: the program's own folder by
// full path, then the system's safe search (LOAD_LIBRARY_SEARCH_DEFAULT_DIRS:
// the program's folder and the system folder), which leaves out the current
// folder and PATH. Null when it is found nowhere or cannot be loaded.
void* openProgramLibrary(const char* name);
// Loads the library at `path`, a path with a folder; null when it cannot.
void* openLibrary(const char* path);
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
