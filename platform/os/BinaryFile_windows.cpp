#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>

#include "platform/os/BinaryFile.h"
#include "platform/os/WideText.h"

namespace platform {

namespace {

constexpr int FileNotFound = 2;
constexpr int InvalidFilename = 3;
constexpr int TooManyOpenFiles = 4;
constexpr int AccessDenied = 5;

int openOrThrow(const std::string& path, int flags, int mode = 0) {
    // Binary: the C runtime would otherwise turn each newline byte of a pattern into two. The
    // wide name: the narrow one goes through the ANSI code page, which cannot spell most names.
    const int fd = ::_wopen(Widen(path).c_str(), flags | _O_BINARY | _O_NOINHERIT, mode);
    if (fd < 0) {
        throw fileError(errno);
    }
    return fd;
}

}  // namespace

core::EInOutError fileError(int systemError) {
    switch (systemError) {
        case ENOENT:
            return {FileNotFound, "File not found"};
        case ENAMETOOLONG:
        case EINVAL:
            return {InvalidFilename, "Invalid filename"};
        case EMFILE:
        case ENFILE:
            return {TooManyOpenFiles, "Too many open files"};
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
            return {AccessDenied, "File access denied"};
        default:
            return {systemError, "I/O error " + std::to_string(systemError)};
    }
}

BinaryFile BinaryFile::openExisting(const std::string& path) {
    return openRegular(path, _O_RDWR);
}

BinaryFile BinaryFile::openForReading(const std::string& path) {
    return openRegular(path, _O_RDONLY);
}

BinaryFile BinaryFile::openRegular(const std::string& path, int access) {
    // A device ("COM2", "NUL") is not even opened: opening one can act on it.
    struct _stat64 status {};
    if (::_wstat64(Widen(path).c_str(), &status) == 0 && (status.st_mode & _S_IFREG) == 0) {
        throw fileError(EACCES);
    }
    BinaryFile file(openOrThrow(path, access));
    if (::_fstat64(file.fd_, &status) != 0) {
        throw fileError(errno);
    }
    if ((status.st_mode & _S_IFREG) == 0) {
        throw fileError(EACCES);
    }
    return file;
}

BinaryFile BinaryFile::createNew(const std::string& path, mode_t mode) {
    return BinaryFile(openOrThrow(path, _O_RDWR | _O_CREAT | _O_EXCL,
                                  (mode & 0200) != 0 ? _S_IREAD | _S_IWRITE : _S_IREAD));
}

BinaryFile::BinaryFile(BinaryFile&& other) noexcept : fd_(other.fd_) {
    other.fd_ = -1;
}

BinaryFile::~BinaryFile() {
    if (fd_ >= 0) {
        ::_close(fd_);
    }
}

std::size_t BinaryFile::read(std::uint8_t* buffer, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const int n = ::_read(fd_, buffer + done, static_cast<unsigned>(size - done));
        if (n < 0) {
            throw fileError(errno);
        }
        if (n == 0) {
            break;
        }
        done += std::size_t(n);
    }
    return done;
}

void BinaryFile::write(const std::uint8_t* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const int n = ::_write(fd_, data + done, static_cast<unsigned>(size - done));
        if (n < 0) {
            throw fileError(errno);
        }
        if (n == 0) {
            throw core::EInOutError(0, "Disk write error: the file was not written completely");
        }
        done += std::size_t(n);
    }
}

void BinaryFile::sync() {
    if (::_commit(fd_) != 0) {
        throw fileError(errno);
    }
}

void BinaryFile::close() {
    const int fd = fd_;
    fd_ = -1;
    if (::_close(fd) != 0) {
        throw fileError(errno);
    }
}

FilePermissions BinaryFile::permissions() const {
    struct _stat64 status {};
    if (::_fstat64(fd_, &status) != 0) {
        throw fileError(errno);
    }
    return {mode_t(status.st_mode & 0777), 0, 0};
}

void BinaryFile::setPermissions(const FilePermissions&) {
    // Windows keeps a file's rights in its folder's inheritable ones; a read-only file is never
    // replaced, so a replacement has nothing of the old file's to carry over.
}

}  // namespace platform
