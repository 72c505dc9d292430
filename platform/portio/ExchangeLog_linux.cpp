#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <system_error>

#include "platform/portio/ExchangeLogFile.h"

namespace platform {

namespace {

const char* kindOf(mode_t mode) {
    if (S_ISFIFO(mode)) {
        return "a FIFO";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    if (S_ISCHR(mode)) {
        return "a device";
    }
    if (S_ISBLK(mode)) {
        return "a block device";
    }
    if (S_ISDIR(mode)) {
        return "a directory";
    }
    return nullptr;
}

[[noreturn]] void refuse(const std::string& path, const char* kind) {
    throw std::runtime_error(path + ": " + kind + ", not a regular file");
}

}  // namespace

int OpenExchangeLogFile(const std::string& path) {
    // Looked at before the open too: opening a FIFO with a reader, or a serial device, already
    // does something to whatever is at the other end.
    struct stat before {};
    if (::stat(path.c_str(), &before) == 0 && kindOf(before.st_mode) != nullptr) {
        refuse(path, kindOf(before.st_mode));
    }
    const int fd = ::open(path.c_str(),
                          O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644);
    if (fd < 0) {
        throw std::system_error(errno, std::generic_category(), path);
    }
    // Whatever took the name's place between the two looks.
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        const char* kind = kindOf(opened.st_mode);
        ::close(fd);
        refuse(path, kind != nullptr ? kind : "something else");
    }
    return fd;
}

void WriteExchangeLogFile(int fd, const std::string& text) {
    [[maybe_unused]] const ssize_t written = ::write(fd, text.data(), text.size());
}

void CloseExchangeLogFile(int fd) {
    ::close(fd);
}

std::string ExchangeLogHeader() {
    return "# " + std::string(program_invocation_short_name) + " pid " + std::to_string(::getpid());
}

}  // namespace platform
