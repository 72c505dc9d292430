#include "platform/portio/ExchangeLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <utility>

namespace platform {

namespace {

std::string timestamp(std::int64_t ns) {
    char text[32];
    std::snprintf(text, sizeof text, "%lld.%06lld", static_cast<long long>(ns / 1'000'000'000),
                  static_cast<long long>(ns % 1'000'000'000 / 1000));
    return text;
}

}  // namespace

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

void ExchangeLog::record(const PortEvent& event) {
    append(timestamp(now_()) + ' ' + toString(event));
}

void ExchangeLog::append(const std::string& line) {
    const std::string text = line + '\n';
    // One write per line and no retry: a full disk must not hold up a frame half-way.
    [[maybe_unused]] const ssize_t written = ::write(fd_, text.data(), text.size());
}

std::unique_ptr<ExchangeLog> ExchangeLogFromEnvironment(ExchangeLog::MonotonicNs now) {
    const char* path = std::getenv("ZENTROVA_TRACE");
    if (path == nullptr || *path == '\0') {
        return nullptr;
    }
    return std::make_unique<ExchangeLog>(path, std::move(now));
}

std::unique_ptr<PortBackend> LogExchanges(std::unique_ptr<PortBackend> backend, ExchangeLog& log,
                                          std::function<void(unsigned ms)>& onSleep) {
    onSleep = [&log](unsigned ms) { log.pause(ms); };
    return std::make_unique<TracingPortBackend>(std::move(backend), log);
}

}  // namespace platform
