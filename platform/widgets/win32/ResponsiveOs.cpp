#include "platform/widgets/win32/ResponsiveOs.h"

#include <windows.h>

namespace platform::win32 {

void ResponsiveOs::SleepRunning(unsigned ms, const std::function<void()>& work) {
    forwarded().SleepRunning(ms, work);
    const std::int64_t now = forwarded().monotonicNs();
    if (looked_ && now - lastLookNs_ < LookIntervalNs) {
        return;
    }
    looked_ = true;
    lastLookNs_ = now;
    // Counts as a look at the queue; takes nothing, and a posted tick stays posted.
    MSG message;
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
}

}  // namespace platform::win32
