#include "platform/os/BinaryFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

namespace {

// The codes and texts the program has always shown for these.
constexpr int FileNotFound = 2;
constexpr int InvalidFilename = 3;
constexpr int TooManyOpenFiles = 4;
constexpr int AccessDenied = 5;

int openOrThrow(const std::string& path, int flags, mode_t mode = 0) {
    for (;;) {
        const int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY, mode);
        if (fd >= 0) {
            return fd;
        }
        if (errno != EINTR) {
            throw fileError(errno);
        }
    }
}

}  // namespace

core::EInOutError fileError(int systemError) {
    switch (systemError) {
        case ENOENT:
            return {FileNotFound, "File not found"};
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP:
        case EINVAL:
            return {InvalidFilename, "Invalid filename"};
        case EMFILE:
        case ENFILE:
            return {TooManyOpenFiles, "Too many open files"};
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
        case ETXTBSY:
            return {AccessDenied, "File access denied"};
        default:
            return {systemError, "I/O error " + std::to_string(systemError)};
    }
}

BinaryFile BinaryFile::openExisting(const std::string& path) {
    return openRegular(path, O_RDWR);
}

BinaryFile BinaryFile::openForReading(const std::string& path) {
    return openRegular(path, O_RDONLY);
}

BinaryFile BinaryFile::openRegular(const std::string& path, int access) {
    // A device is not even opened: opening one can act on it (a tape rewinds, a watchdog starts).
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
        throw fileError(EACCES);
    }
    // Without waiting, in case something else took the name in between.
    BinaryFile file(openOrThrow(path, access | O_NONBLOCK));
    if (::fstat(file.fd_, &status) != 0) {
        throw fileError(errno);
    }
    if (!S_ISREG(status.st_mode)) {
        throw fileError(EACCES);
    }
    // Mandatory locks make a non-blocking read or write fail instead of wait.
    if (::fcntl(file.fd_, F_SETFL, ::fcntl(file.fd_, F_GETFL) & ~O_NONBLOCK) != 0) {
        throw fileError(errno);
    }
    return file;
}

BinaryFile BinaryFile::createNew(const std::string& path, mode_t mode) {
    return BinaryFile(openOrThrow(path, O_RDWR | O_CREAT | O_EXCL, mode));
}

BinaryFile::BinaryFile(BinaryFile&& other) noexcept : fd_(other.fd_) {
    other.fd_ = -1;
}

BinaryFile::~BinaryFile() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

std::size_t BinaryFile::read(std::uint8_t* buffer, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd_, buffer + done, size - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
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
        const ssize_t n = ::write(fd_, data + done, size - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            throw fileError(errno);
        }
        // A write that stores nothing and reports nothing would loop forever.
        if (n == 0) {
            throw core::EInOutError(0, "Disk write error: the file was not written completely");
        }
        done += std::size_t(n);
    }
}

void BinaryFile::sync() {
    if (::fsync(fd_) != 0) {
        throw fileError(errno);
    }
}

void BinaryFile::close() {
    const int fd = fd_;
    fd_ = -1;
    // Linux releases the descriptor even when close reports an error, so it is never retried.
    if (::close(fd) != 0 && errno != EINTR) {
        throw fileError(errno);
    }
}

FilePermissions BinaryFile::permissions() const {
    struct stat status {};
    if (::fstat(fd_, &status) != 0) {
        throw fileError(errno);
    }
    return {mode_t(status.st_mode & 07777), status.st_uid, status.st_gid};
}

void BinaryFile::setPermissions(const FilePermissions& permissions) {
    if (::fchown(fd_, permissions.owner, permissions.group) != 0 && errno != EPERM) {
        throw fileError(errno);
    }
    // After the owner: a change of owner clears the set-user-ID and set-group-ID bits.
    if (::fchmod(fd_, permissions.mode) != 0) {
        throw fileError(errno);
    }
}

}  // namespace platform
