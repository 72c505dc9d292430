#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/os/ClaimedDevices.h"
#include "platform/os/ComDeviceAssignment.h"
#include "platform/os/ComDeviceClaim.h"
#include "platform/os/Os.h"

namespace platform {

// Lists the paths of the system's serial devices.
using SerialDeviceLister = std::function<std::vector<std::string>()>;

class LinuxOs final : public Os, public ClaimedDevices {
public:
    explicit LinuxOs(ComDeviceAssignment devices = defaultComDevices(),
                     SerialDeviceLister listSerialDevices = {});
    // Releases what is still claimed.
    ~LinuxOs() override;
    LinuxOs(const LinuxOs&) = delete;
    LinuxOs& operator=(const LinuxOs&) = delete;

    unsigned platformId() override;
    unsigned systemDirectory(char* buffer, unsigned size) override;
    std::string executableDirectory() override;
    bool copyFile(const std::string& source, const std::string& target) override;
    Handle claimComDevice(const std::string& name) override;
    bool releaseComDevice(Handle handle) override;
    std::string describeClaim(const std::string& name) override;
    void assignComDevice(const std::string& name, const std::string& portName) override;
    void onClaimLost(std::function<void(const std::string& name)> lost) override;
    void SleepRunning(unsigned ms, const std::function<void()>& work) override;
    // Called after each Sleep, for the exchange log.
    std::function<void(unsigned ms)> onSleep;
    std::int64_t monotonicNs() override;
    bool enterRealtime() override;
    void leaveRealtime() override;
    // Off: exchanges keep the thread's own priority even where real-time is permitted.
    void setRealtimeAllowed(bool allowed) { realtimeAllowed_ = allowed; }
    std::unique_ptr<SerialPortMap> openSerialPortMap() override;

    ClaimedDevice claimedDevice(const std::string& comName) const override;
    std::string comDevice(const std::string& comName) const override;
    void claimVanished(const std::string& comName, std::uint64_t claim, int error) override;

private:
    struct Claim {
        std::string name;
        std::string path;
        ComDeviceClaim device;
    };
    void drop(std::map<Handle, Claim>::iterator claim);
    // Says once per process why, on stderr.
    void refuseRealtime(const std::string& reason);

    const ComDeviceAssignment assigned_;
    ComDeviceAssignment devices_;
    SerialDeviceLister listSerialDevices_;
    std::vector<std::string> listed_;  // what the serial port map last listed
    std::map<Handle, Claim> claimed_;
    std::map<std::string, ClaimedDevice> devicesByName_;
    std::map<std::string, std::string> outcomes_;
    std::function<void(const std::string&)> lost_;
    std::uint64_t claims_ = 0;
    bool realtimeAllowed_ = true;
    bool realtimeRefused_ = false;  // asked once; the answer does not change while we run
    bool realtimeKept_ = false;     // RealtimeKit's grant, held for the rest of the thread's life
    bool inRealtime_ = false;
    int savedPolicy_ = 0;
    int savedPriority_ = 0;
};

}  // namespace platform
