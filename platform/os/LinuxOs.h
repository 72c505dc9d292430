#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/os/ClaimedDevices.h"
#include "platform/os/ClaimingOs.h"
#include "platform/os/ComDeviceAssignment.h"
#include "platform/os/ComDeviceClaim.h"

namespace platform {

// Lists the paths of the system's serial devices.
using SerialDeviceLister = std::function<std::vector<std::string>()>;

class LinuxOs final : public ClaimingOs, public ClaimedDevices {
public:
    explicit LinuxOs(ComDeviceAssignment devices = defaultComDevices(),
                     SerialDeviceLister listSerialDevices = {});
    // Releases what is still claimed.
    ~LinuxOs() override;

    unsigned platformId() override;
    std::string executableDirectory() override;
    bool copyFile(const std::string& source, const std::string& target) override;
    // The devices that the system lists, and a COM name given one of them.
    std::unique_ptr<SerialPortMap> openSerialPortMap() override;
    void assignComDevice(const std::string& name, const std::string& portName) override;
    std::int64_t monotonicNs() override;
    bool enterRealtime() override;
    void leaveRealtime() override;
    // Off: exchanges keep the thread's own priority even where real-time is permitted.
    void setRealtimeAllowed(bool allowed) { realtimeAllowed_ = allowed; }

    ClaimedDevice claimedDevice(const std::string& comName) const override;
    std::string comDevice(const std::string& comName) const override {
        return ClaimingOs::comDevice(comName);
    }
    void claimVanished(const std::string& comName, std::uint64_t claim, int error) override {
        ClaimingOs::claimVanished(comName, claim, error);
    }

private:
    Opened openComDevice(const std::string& name, const std::string& device) override;
    void closeComDevice(Handle handle, bool gone) override;
    std::string shownDevice(const std::string& device) const override { return device; }
    std::string errorText(int error) const override;
    void sleepUntil(std::int64_t deadlineNs) override;
    // Says once per process why, on stderr.
    void refuseRealtime(const std::string& reason);

    SerialDeviceLister listSerialDevices_;
    std::vector<std::string> listed_;  // what the serial port map last listed
    // Each claimed device under its COM name.
    std::map<Handle, std::pair<std::string, ComDeviceClaim>> opened_;
    bool realtimeAllowed_ = true;
    bool realtimeRefused_ = false;  // asked once; the answer does not change while we run
    bool realtimeKept_ = false;     // RealtimeKit's grant, held for the rest of the thread's life
    bool inRealtime_ = false;
    int savedPolicy_ = 0;
    int savedPriority_ = 0;
};

}  // namespace platform
