#include "platform/os/ComDeviceAssignment.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace platform {

ComDeviceAssignment defaultComDevices(const DeviceFolders& folders) {
    return {{"COM1:", (folders.dev / "ttyS0").string()},
            {"COM2:", (folders.dev / "ttyS1").string()}};
}

ComDeviceAssignment comDevicesFromEnvironment(const DeviceFolders& folders) {
    ComDeviceAssignment devices = defaultComDevices(folders);
    for (const auto& [variable, name] :
         {std::pair{"ZENTROVA_COM1", "COM1:"}, std::pair{"ZENTROVA_COM2", "COM2:"}}) {
        const char* device = std::getenv(variable);
        if (device != nullptr && *device != '\0') {
            devices[name] = device;
        }
    }
    const char* named = std::getenv("ZENTROVA_COM2");
    if ((named == nullptr || *named == '\0') && !DevicePresent(devices["COM2:"], folders)) {
        // Most PCs today have no legacy port but one USB adapter; its by-id name stays the
        // same across plugging and ports.
        std::error_code error;
        std::vector<std::string> adapters;
        for (const auto& entry :
             std::filesystem::directory_iterator(folders.dev / "serial" / "by-id", error)) {
            adapters.push_back(entry.path().string());
        }
        if (!adapters.empty()) {
            devices["COM2:"] = *std::min_element(adapters.begin(), adapters.end());
        }
    }
    return devices;
}

bool DevicePresent(const std::string& path, const DeviceFolders& folders) {
    std::error_code error;
    const std::filesystem::path node = std::filesystem::canonical(path, error);
    if (error) {
        return false;
    }
    // The serial core keeps a node for every port it was told of; "type" 0 means no UART
    // answered there.
    std::ifstream type(folders.sysClassTty / node.filename() / "type");
    std::string value;
    return !(type >> value) || value != "0";
}

}  // namespace platform
