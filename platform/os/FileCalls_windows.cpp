#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>

#include "platform/os/FileCalls.h"
#include "platform/os/SystemErrorText.h"
#include "platform/os/WideText.h"

namespace platform::files {

namespace {

// Binary: the C runtime would otherwise turn each newline byte of a pattern into two. The wide
// name: the narrow one goes through the ANSI code page, which cannot spell most names.
int openWith(const std::string& path, int flags, int mode) {
    return ::_wopen(Widen(path).c_str(), flags | _O_BINARY | _O_NOINHERIT, mode);
}

// Binary, or the C runtime would turn a 0x0A byte into two and stop reading at 0x1A.
int binary(int fd) {
    ::_setmode(fd, _O_BINARY);
    return fd;
}

}  // namespace

const int ReadOnly = _O_RDONLY;
const int ReadWrite = _O_RDWR;

// A device ("COM2", "NUL") is among them.
bool namesNonRegular(const std::string& path) {
    struct _stat64 status {};
    return ::_wstat64(Widen(path).c_str(), &status) == 0 && (status.st_mode & _S_IFREG) == 0;
}

int openExisting(const std::string& path, int access) {
    return openWith(path, access, 0);
}

int createNew(const std::string& path, mode_t mode) {
    return openWith(path, _O_RDWR | _O_CREAT | _O_EXCL,
                    (mode & 0200) != 0 ? _S_IREAD | _S_IWRITE : _S_IREAD);
}

int isRegular(int fd) {
    struct _stat64 status {};
    if (::_fstat64(fd, &status) != 0) {
        return -1;
    }
    return (status.st_mode & _S_IFREG) != 0 ? 1 : 0;
}

// openExisting never stops them waiting here.
int waitAgain(int) {
    return 0;
}

std::ptrdiff_t readSome(int fd, std::uint8_t* buffer, std::size_t size) {
    return ::_read(fd, buffer, static_cast<unsigned>(size));
}

std::ptrdiff_t writeSome(int fd, const std::uint8_t* data, std::size_t size) {
    return ::_write(fd, data, static_cast<unsigned>(size));
}

int sync(int fd) {
    return ::_commit(fd);
}

int close(int fd) {
    return ::_close(fd);
}

int permissions(int fd, FilePermissions& out) {
    struct _stat64 status {};
    if (::_fstat64(fd, &status) != 0) {
        return -1;
    }
    out = {mode_t(status.st_mode & 0777), 0, 0};
    return 0;
}

// Windows keeps a file's rights in its folder's inheritable ones; a read-only file is never
// replaced, so a replacement has nothing of the old file's to carry over.
int setPermissions(int, const FilePermissions&) {
    return 0;
}

int standardInput() {
    return binary(0);
}

int standardOutput() {
    return binary(1);
}

bool exists(const std::string& path) {
    return GetFileAttributesW(Widen(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

void removeFile(const std::string& path) {
    DeleteFileW(Widen(path).c_str());
}

std::string folderOf(const std::string& path) {
    return path.substr(0, path.find_last_of("/\\:") + 1);
}

std::string followLinks(std::string path) {
    return path;
}

// The C runtime's rename refuses an existing target; this one replaces it in one step.
void moveOver(const std::string& from, const std::string& to) {
    if (!MoveFileExW(Widen(from).c_str(), Widen(to).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD error = GetLastError();
        // A target held open elsewhere refuses to be replaced, as a read-only one does.
        if (error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION) {
            throw fileError(EACCES);
        }
        throw core::EInOutError(static_cast<int>(error), SystemErrorText(error));
    }
}

}  // namespace platform::files
