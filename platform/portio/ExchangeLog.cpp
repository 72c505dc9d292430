#include "platform/portio/ExchangeLog.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

// What every system's log has in common; opening and writing the file are each system's own.
namespace platform {

namespace {

std::string timestamp(std::int64_t ns) {
    char text[32];
    std::snprintf(text, sizeof text, "%lld.%06lld", static_cast<long long>(ns / 1'000'000'000),
                  static_cast<long long>(ns % 1'000'000'000 / 1000));
    return text;
}

}  // namespace

void ExchangeLog::record(const PortEvent& event) {
    append(timestamp(now_()) + ' ' + toString(event));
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
