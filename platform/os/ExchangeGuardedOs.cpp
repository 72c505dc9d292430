/*
 * Holds a TerminationSignals::Exchange from enterRealtime() to leaveRealtime().
 */
#include "platform/os/ExchangeGuardedOs.h"

namespace platform {

bool ExchangeGuardedOs::enterRealtime() {
    exchange_.emplace();
    raised_ = forwarded().enterRealtime();
    return true;
}

void ExchangeGuardedOs::leaveRealtime() {
    // Only a priority that was really raised is lowered again.
    if (raised_) {
        forwarded().leaveRealtime();
        raised_ = false;
    }
    exchange_.reset();
}

}  // namespace platform
