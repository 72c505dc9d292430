#pragma once

#include <optional>

#include "platform/os/ForwardingOs.h"
#include "platform/os/TerminationSignals.h"

namespace platform {

// `os` as the exchanges should see it: each exchange, which runs between enterRealtime() and
// leaveRealtime(), holds off a second termination signal until its frame is over. The
// exchanges get real-time priority exactly where `os` gives it.
class ExchangeGuardedOs final : public ForwardingOs {
public:
    using ForwardingOs::ForwardingOs;

    // Always true, so that every exchange ends with leaveRealtime().
    bool enterRealtime() override;
    void leaveRealtime() override;

private:
    std::optional<TerminationSignals::Exchange> exchange_;
    bool raised_ = false;
};

}  // namespace platform
