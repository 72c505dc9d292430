#pragma once

#include <memory>

#include "platform/os/LinuxOs.h"
#include "platform/portio/ExchangeLog.h"
#include "platform/portio/PortBackend.h"

namespace app {

// With ZENTROVA_TRACE set, `backend` with its accesses and `os`'s pauses in the log it names,
// which `log` then holds and must outlive both. A log that cannot be opened is reported on
// stderr, and the window runs without one.
std::unique_ptr<platform::PortBackend> LogExchangesFromEnvironment(
    std::unique_ptr<platform::PortBackend> backend, platform::LinuxOs& os,
    std::unique_ptr<platform::ExchangeLog>& log);

}  // namespace app
