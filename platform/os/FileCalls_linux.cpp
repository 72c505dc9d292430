#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/os/FileCalls.h"

namespace platform::files {

namespace {

// The limit the system puts on symlinks followed in one path.
constexpr int MaxLinks = 40;

template <typename Call>
auto retried(Call call) {
    for (;;) {
        const auto result = call();
        if (result >= 0 || errno != EINTR) {
            return result;
        }
    }
}

int openWith(const std::string& path, int flags, mode_t mode) {
    return retried([&] { return ::open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY, mode); });
}

}  // namespace

const int ReadOnly = O_RDONLY;
const int ReadWrite = O_RDWR;

bool namesNonRegular(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode);
}

// Without waiting: what the name stands for by now may be a FIFO or a device.
int openExisting(const std::string& path, int access) {
    return openWith(path, access | O_NONBLOCK, 0);
}

int createNew(const std::string& path, mode_t mode) {
    return openWith(path, O_RDWR | O_CREAT | O_EXCL, mode);
}

int isRegular(int fd) {
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        return -1;
    }
    return S_ISREG(status.st_mode) ? 1 : 0;
}

// Mandatory locks make a non-blocking read or write fail instead of wait.
int waitAgain(int fd) {
    return ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
}

std::ptrdiff_t readSome(int fd, std::uint8_t* buffer, std::size_t size) {
    return retried([&] { return ::read(fd, buffer, size); });
}

std::ptrdiff_t writeSome(int fd, const std::uint8_t* data, std::size_t size) {
    return retried([&] { return ::write(fd, data, size); });
}

int sync(int fd) {
    return ::fsync(fd);
}

// Linux releases the descriptor even when close reports an error, so it is never retried.
int close(int fd) {
    return ::close(fd) != 0 && errno != EINTR ? -1 : 0;
}

int permissions(int fd, FilePermissions& out) {
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        return -1;
    }
    out = {mode_t(status.st_mode & 07777), status.st_uid, status.st_gid};
    return 0;
}

int setPermissions(int fd, const FilePermissions& permissions) {
    if (::fchown(fd, permissions.owner, permissions.group) != 0 && errno != EPERM) {
        return -1;
    }
    // After the owner: a change of owner clears the set-user-ID and set-group-ID bits.
    return ::fchmod(fd, permissions.mode);
}

int standardInput() {
    return STDIN_FILENO;
}

int standardOutput() {
    return STDOUT_FILENO;
}

bool exists(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0;
}

void removeFile(const std::string& path) {
    ::unlink(path.c_str());
}

std::string folderOf(const std::string& path) {
    return path.substr(0, path.find_last_of('/') + 1);
}

std::string followLinks(std::string path) {
    for (int links = 0;; ++links) {
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
            return path;
        }
        if (links == MaxLinks) {
            throw fileError(ELOOP);
        }
        char target[PATH_MAX];
        const ssize_t length = ::readlink(path.c_str(), target, sizeof target);
        if (length < 0) {
            throw fileError(errno);
        }
        if (std::size_t(length) == sizeof target) {
            throw fileError(ENAMETOOLONG);
        }
        const std::string named(target, std::size_t(length));
        path = named.front() == '/' ? named : folderOf(path) + named;
    }
}

// The folder is not synced: a crash may then lose the rename, and the old file is still whole.
void moveOver(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) {
        throw fileError(errno);
    }
}

}  // namespace platform::files
