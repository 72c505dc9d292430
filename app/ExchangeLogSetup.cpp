#include "app/ExchangeLogSetup.h"

#include <cstdio>
#include <system_error>

namespace app {

std::unique_ptr<platform::PortBackend> LogExchangesFromEnvironment(
    std::unique_ptr<platform::PortBackend> backend, platform::LinuxOs& os,
    std::unique_ptr<platform::ExchangeLog>& log) {
    try {
        log = platform::ExchangeLogFromEnvironment([&os] { return os.monotonicNs(); });
    } catch (const std::system_error& error) {
        std::fprintf(stderr, "zentrova: exchange log %s; going on without it\n", error.what());
    }
    return log ? platform::LogExchanges(std::move(backend), *log, os.onSleep) : std::move(backend);
}

}  // namespace app
