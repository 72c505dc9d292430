#pragma once

#include <string>
#include <vector>

#include "platform/os/ComDeviceAssignment.h"
#include "platform/os/SerialPortMap.h"

namespace platform {

// The system's serial devices shaped as the serial port map: under SERIALCOMM one value per
// device, named by its path, whose data is its COM name.
class SystemSerialPortMap final : public SerialPortMap {
public:
    SystemSerialPortMap(std::vector<std::string> devices, ComDeviceAssignment assigned);

    bool keyExists(const std::string& key) override;
    bool openKey(const std::string& key) override;
    std::vector<std::string> valueNames() override { return devices_; }
    std::string readString(const std::string& name) override;

private:
    std::vector<std::string> devices_;
    ComDeviceAssignment assigned_;
    std::size_t depth_ = 0;
};

// The devices the map lists: those of `listed` and the assigned ones that are present, each
// device once however many paths lead to it.
std::vector<std::string> SerialPortMapDevices(const std::vector<std::string>& listed,
                                              const ComDeviceAssignment& assigned,
                                              const DeviceFolders& folders = {});

// The COM name a device goes by: "COMn" for the device assigned to it, "COM<n+1>" for
// /dev/ttyS<n> unless that name went to another device, else the device's own name.
std::string ComNameFor(const std::string& device, const ComDeviceAssignment& assigned);

}  // namespace platform
