#include "platform/portio/ExchangeLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

namespace platform {

ExchangeLog::ExchangeLog(const std::string& path, MonotonicNs now)
    : fd_(::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644)),
      now_(std::move(now)) {
    if (fd_ < 0) {
        throw std::system_error(errno, std::generic_category(), path);
    }
    append("# " + std::string(program_invocation_short_name) + " pid " +
           std::to_string(::getpid()));
}

ExchangeLog::~ExchangeLog() {
    ::close(fd_);
}

void ExchangeLog::append(const std::string& line) {
    const std::string text = line + '\n';
    // One write per line and no retry: a full disk must not hold up a frame half-way.
    [[maybe_unused]] const ssize_t written = ::write(fd_, text.data(), text.size());
}

}  // namespace platform
