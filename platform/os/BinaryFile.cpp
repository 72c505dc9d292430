/*
 * Implements BinaryFile on top of the calls in files::, turning each failure they report into an
 * EInOutError. The two opening functions for existing files share openRegular, which refuses
 * anything but a regular file both before and after opening. The object owns its descriptor, with
 * -1 in fd_ meaning that it holds none, so a descriptor is closed once, by close() or by the
 * destructor.
 */
#include "platform/os/BinaryFile.h"

#include <cerrno>

#include "platform/os/FileCalls.h"

namespace platform {

namespace {

// The codes and texts the program has always shown for these.
constexpr int FileNotFound = 2;
constexpr int InvalidFilename = 3;
constexpr int TooManyOpenFiles = 4;
constexpr int AccessDenied = 5;

// Wraps the opening call directly, so errno still belongs to that call when it is read.
int openedOrThrow(int fd) {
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
            // EEXIST lands here with its number unchanged. BinaryFileReplacement's createUnique
            // compares errorCode() with EEXIST to try another name, so a case with a code of its
            // own would end that retry.
            return {systemError, "I/O error " + std::to_string(systemError)};
    }
}

BinaryFile BinaryFile::openExisting(const std::string& path) {
    return openRegular(path, files::ReadWrite);
}

BinaryFile BinaryFile::openForReading(const std::string& path) {
    return openRegular(path, files::ReadOnly);
}

BinaryFile BinaryFile::openRegular(const std::string& path, int access) {
    // A device is not even opened: opening one can act on it (a tape rewinds, a watchdog starts).
    if (files::namesNonRegular(path)) {
        throw fileError(EACCES);
    }
    // From here the object owns the descriptor, so each throw below also closes it.
    BinaryFile file(openedOrThrow(files::openExisting(path, access)));
    // Asked again of what was opened, in case something else took the name in between.
    const int regular = files::isRegular(file.fd_);
    if (regular < 0) {
        throw fileError(errno);
    }
    if (regular == 0) {
        throw fileError(EACCES);
    }
    if (files::waitAgain(file.fd_) != 0) {
        throw fileError(errno);
    }
    return file;
}

BinaryFile BinaryFile::createNew(const std::string& path, mode_t mode) {
    return BinaryFile(openedOrThrow(files::createNew(path, mode)));
}

BinaryFile::BinaryFile(BinaryFile&& other) noexcept : fd_(other.fd_) {
    // Without this the moved-from object's destructor would close the descriptor that the new one
    // now uses.
    other.fd_ = -1;
}

BinaryFile::~BinaryFile() {
    if (fd_ >= 0) {
        files::close(fd_);
    }
}

std::size_t BinaryFile::read(std::uint8_t* buffer, std::size_t size) {
    const std::ptrdiff_t done = files::readFully(fd_, buffer, size);
    if (done < 0) {
        throw fileError(errno);
    }
    return std::size_t(done);
}

void BinaryFile::write(const std::uint8_t* data, std::size_t size) {
    const std::ptrdiff_t done = files::writeFully(fd_, data, size);
    if (done < 0) {
        throw fileError(errno);
    }
    // A short count comes without a system error, hence code 0: 100 of 128 bytes stored ends here.
    if (std::size_t(done) < size) {
        throw core::EInOutError(0, "Disk write error: the file was not written completely");
    }
}

void BinaryFile::sync() {
    if (files::sync(fd_) != 0) {
        throw fileError(errno);
    }
}

void BinaryFile::close() {
    const int fd = fd_;
    // Cleared before closing, so that if the close fails and throws, the destructor does not close
    // the same number again, which may by then belong to another file.
    fd_ = -1;
    if (files::close(fd) != 0) {
        throw fileError(errno);
    }
}

FilePermissions BinaryFile::permissions() const {
    FilePermissions permissions{};
    if (files::permissions(fd_, permissions) != 0) {
        throw fileError(errno);
    }
    return permissions;
}

void BinaryFile::setPermissions(const FilePermissions& permissions) {
    if (files::setPermissions(fd_, permissions) != 0) {
        throw fileError(errno);
    }
}

}  // namespace platform
