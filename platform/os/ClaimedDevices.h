#pragma once

#include <cstdint>
#include <string>

#include "platform/os/Os.h"

namespace platform {

// The device that a COM name's claim holds; `claim` grows with every successful claim, so a
// user of the device can tell a new claim from the old one even when the handle is reused.
struct ComClaim {
    Handle device = InvalidHandle;  // InvalidHandle while none is claimed
    std::uint64_t claim = 0;
};

// The same, where devices are file descriptors.
struct ClaimedDevice {
    int descriptor = -1;
    std::uint64_t claim = 0;
};

class ClaimedDevices {
public:
    virtual ~ClaimedDevices() = default;
    // The device claimed for "COM1:" or "COM2:"; descriptor -1 while none is.
    virtual ClaimedDevice claimedDevice(const std::string& comName) const = 0;
    // The device node that "COM1:" or "COM2:" stands for, claimed or not.
    virtual std::string comDevice(const std::string& comName) const = 0;
    // The device behind claim `claim` of `comName` has gone away: a read or write failed with
    // `error` (EIO, ENXIO), or 0 when it hung up. The claim is dropped; a report about a claim
    // that no longer holds changes nothing.
    virtual void claimVanished(const std::string& comName, std::uint64_t claim, int error) = 0;
};

}  // namespace platform
