#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "platform/os/ClaimedDevices.h"
#include "platform/os/ComDeviceAssignment.h"
#include "platform/os/Os.h"

namespace platform {

// What the system stand-ins keep about their claims, the same on every system: which device
// each COM name has claimed under which claim number, what the operator is told about the last
// claim, a device that has gone away, the shape of a pause, and the system folder that neither
// has. A system supplies the calls that open, lock and close a device, its error texts, and
// the sleep.
class ClaimingOs : public Os {
public:
    ClaimingOs(const ClaimingOs&) = delete;
    ClaimingOs& operator=(const ClaimingOs&) = delete;

    // Fails: the program reaches its ports through the system's serial driver or its own port
    // I/O, and has no driver of its own to install into a system folder.
    unsigned systemDirectory(char* buffer, unsigned size) final;
    Handle claimComDevice(const std::string& name) final;
    bool releaseComDevice(Handle handle) final;
    std::string describeClaim(const std::string& name) final;
    void onClaimLost(std::function<void(const std::string& name)> lost) final;
    void SleepRunning(unsigned ms, const std::function<void()>& work) final;
    // Called after each Sleep, for the exchange log.
    std::function<void(unsigned ms)> onSleep;

    ComClaim claimOf(const std::string& comName) const;
    // The device that `comName` stands for, claimed or not, as the operator is shown it.
    std::string comDevice(const std::string& comName) const;
    // The device behind claim `claim` of `comName` has gone away: a call on it failed with the
    // system's `error`, or 0 when it hung up. The claim is dropped and its loss reported; a
    // report about a claim that no longer holds changes nothing.
    void claimVanished(const std::string& comName, std::uint64_t claim, int error);

protected:
    explicit ClaimingOs(ComDeviceAssignment devices);
    ~ClaimingOs() override = default;
    // For the system's destructor, since closing is the system's.
    void releaseAll();

    // A device opened and locked for the program alone, or InvalidHandle and why not, with the
    // device named ("/dev/ttyS1: Permission denied").
    struct Opened {
        Handle handle = InvalidHandle;
        std::string failure;
    };
    virtual Opened openComDevice(const std::string& name, const std::string& device) = 0;
    // `gone`: the device has gone away, and what it had before the claim is not worth putting
    // back.
    virtual void closeComDevice(Handle handle, bool gone) = 0;
    virtual std::string shownDevice(const std::string& device) const = 0;
    virtual std::string errorText(int error) const = 0;
    // Returns once monotonicNs() has reached `deadlineNs`, never sooner.
    virtual void sleepUntil(std::int64_t deadlineNs) = 0;

    const ComDeviceAssignment assigned_;
    ComDeviceAssignment devices_;

private:
    struct Claim {
        std::string name;
        std::string shown;
        std::uint64_t claim = 0;
    };
    void close(std::map<Handle, Claim>::iterator claim, bool gone);

    std::map<Handle, Claim> claimed_;
    std::map<std::string, std::string> outcomes_;
    std::function<void(const std::string&)> lost_;
    std::uint64_t claims_ = 0;
};

}  // namespace platform
