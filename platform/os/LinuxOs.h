#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/os/ClaimedDevices.h"
#include "platform/os/Os.h"

namespace platform {

// Which device node stands for each COM name ("COM1:" -> "/dev/ttyS0").
using ComDeviceAssignment = std::map<std::string, std::string>;

// The legacy UARTs at 0x3F8 and 0x2F8 are ttyS0 and ttyS1.
ComDeviceAssignment defaultComDevices();

// The defaults with ZENTROVA_COM1 and ZENTROVA_COM2 applied; `reassigned` tells whether either
// named another device.
ComDeviceAssignment comDevicesFromEnvironment(bool* reassigned = nullptr);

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
    void Sleep(unsigned ms) override;
    // Called after each Sleep, for the exchange log.
    std::function<void(unsigned ms)> onSleep;
    std::int64_t monotonicNs() override;
    bool enterRealtime() override;
    void leaveRealtime() override;
    // Off: exchanges keep the thread's own priority even where real-time is permitted.
    void setRealtimeAllowed(bool allowed) { realtimeAllowed_ = allowed; }
    std::unique_ptr<SerialPortMap> openSerialPortMap() override;

    ClaimedDevice claimedDevice(const std::string& comName) const override;

    const ComDeviceAssignment& comDevices() const { return devices_; }

private:
    ComDeviceAssignment devices_;
    SerialDeviceLister listSerialDevices_;
    std::map<Handle, std::string> claimed_;
    std::map<std::string, ClaimedDevice> devicesByName_;
    std::uint64_t claims_ = 0;
    bool realtimeAllowed_ = true;
    bool realtimeRefused_ = false;  // asked once; the answer does not change while we run
    bool inRealtime_ = false;
    int savedPolicy_ = 0;
    int savedPriority_ = 0;
};

}  // namespace platform
