#pragma once

#include <map>
#include <string>

#include "platform/os/Os.h"

namespace platform {

// Which device node stands for each COM name ("COM1:" -> "/dev/ttyS0").
using ComDeviceAssignment = std::map<std::string, std::string>;

// The legacy UARTs at 0x3F8 and 0x2F8 are ttyS0 and ttyS1.
ComDeviceAssignment defaultComDevices();

class LinuxOs final : public Os {
public:
    explicit LinuxOs(ComDeviceAssignment devices = defaultComDevices());

    unsigned platformId() override;
    unsigned systemDirectory(char* buffer, unsigned size) override;
    std::string executableDirectory() override;
    bool copyFile(const std::string& source, const std::string& target) override;
    Handle claimComDevice(const std::string& name) override;
    bool releaseComDevice(Handle handle) override;
    void Sleep(unsigned ms) override;
    std::unique_ptr<SerialPortMap> openSerialPortMap() override;

    const ComDeviceAssignment& comDevices() const { return devices_; }

private:
    ComDeviceAssignment devices_;
};

}  // namespace platform
