#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/os/BinaryFile.h"

// The system's file calls under BinaryFile, BinaryFileReplacement and the command line's standard
// streams, one file per system, so that their rules are written once. Each fails as its system
// call does, with -1 and errno; a call that a signal interrupted is made again.
namespace platform::files {

// The access flags that openExisting takes.
extern const int ReadOnly;
extern const int ReadWrite;

// Whether `path` names something other than a regular file; false when it names nothing.
bool namesNonRegular(const std::string& path);
// Opens a file that exists without waiting on it.
int openExisting(const std::string& path, int access);
// Creates a file that must not exist yet, for reading and writing, with `mode` less the umask.
int createNew(const std::string& path, mode_t mode);
// 1 for a regular file, 0 for anything else.
int isRegular(int fd);
// Makes reads and writes wait again where openExisting made them not wait.
int waitAgain(int fd);
std::ptrdiff_t readSome(int fd, std::uint8_t* buffer, std::size_t size);
std::ptrdiff_t writeSome(int fd, const std::uint8_t* data, std::size_t size);
int sync(int fd);
int close(int fd);
int permissions(int fd, FilePermissions& out);
int setPermissions(int fd, const FilePermissions& permissions);

// Binary on both, as a pattern is bytes.
int standardInput();
int standardOutput();

bool exists(const std::string& path);
void removeFile(const std::string& path);
// The folder part of a path, with its separator.
std::string folderOf(const std::string& path);
// The file a path names once every symbolic link at its end is followed, also when that file does
// not exist yet, so that saving through a dangling link creates what it names; Windows takes the
// name as it is. Throws the file error.
std::string followLinks(std::string path);
// Puts `from` in the place of `to` in one step; throws the file error.
void moveOver(const std::string& from, const std::string& to);

// Up to `size` bytes, fewer only at the end of the file; -1 when a read fails.
std::ptrdiff_t readFully(int fd, std::uint8_t* buffer, std::size_t size);
// All of `data`; fewer bytes when a write stored nothing and said nothing, -1 when one fails.
std::ptrdiff_t writeFully(int fd, const std::uint8_t* data, std::size_t size);

}  // namespace platform::files
