#pragma once

#include <cstdint>

#include "platform/os/ForwardingOs.h"

namespace platform::win32 {

// `os` for the window's thread. A long EEPROM transfer runs in one handler and takes no messages
// meanwhile, and Windows marks a thread that has not looked at its queue for 5 s "not
// responding". So its pauses look at the queue now and then, without taking or running
// anything: clicks and keys made meanwhile wait there until the transfer has finished, as they
// do on Linux, and no timer tick runs in the middle of it.
class ResponsiveOs final : public ForwardingOs {
public:
    using ForwardingOs::ForwardingOs;

    void SleepRunning(unsigned ms, const std::function<void()>& work) override;
    // How often the pauses look at the queue at most.
    static constexpr std::int64_t LookIntervalNs = 100'000'000;

private:
    std::int64_t lastLookNs_ = 0;
    bool looked_ = false;
};

}  // namespace platform::win32
