#pragma once

#include <memory>
#include <string>

#include "platform/os/LinuxOs.h"
#include "platform/portio/ExchangeLog.h"
#include "platform/portio/PortBackend.h"

class TForm1;

namespace app {

// The window's exchange log, when ZENTROVA_TRACE names one. It must outlive the backend and the
// OS it is attached to.
class WindowExchangeLog {
public:
    // `backend` with its accesses and `os`'s pauses in the log. A log that cannot be used is
    // reported on stderr, and the window runs without one.
    std::unique_ptr<platform::PortBackend> attach(std::unique_ptr<platform::PortBackend> backend,
                                                  platform::LinuxOs& os);
    // Adds that report to status panel 3 once the window has started up and shown its claim.
    void showRefusal(TForm1& form) const;

private:
    std::unique_ptr<platform::ExchangeLog> log_;
    std::string refusal_;
};

}  // namespace app
