#include "platform/os/ExchangeGuardedOs.h"

namespace platform {

bool ExchangeGuardedOs::enterRealtime() {
    exchange_.emplace();
    raised_ = os_.enterRealtime();
    return true;
}

void ExchangeGuardedOs::leaveRealtime() {
    if (raised_) {
        os_.leaveRealtime();
        raised_ = false;
    }
    exchange_.reset();
}

}  // namespace platform
