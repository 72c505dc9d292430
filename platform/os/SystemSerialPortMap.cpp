#include "platform/os/SystemSerialPortMap.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace platform {

namespace {
const std::array<std::string, 3> MapPath = {"HARDWARE", "DEVICEMAP", "SERIALCOMM"};

bool isDigits(const std::string& text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}
}  // namespace

SystemSerialPortMap::SystemSerialPortMap(std::vector<std::string> devices,
                                         ComDeviceAssignment assigned)
    : devices_(std::move(devices)), assigned_(std::move(assigned)) {
    // Assigned devices (a pseudo-terminal, an adapter under another name) belong in the list
    // even where the system does not count them as serial ports.
    for (const auto& [name, device] : assigned_) {
        if (std::find(devices_.begin(), devices_.end(), device) == devices_.end()) {
            devices_.push_back(device);
        }
    }
}

bool SystemSerialPortMap::keyExists(const std::string& key) {
    return depth_ < MapPath.size() && MapPath[depth_] == key;
}

bool SystemSerialPortMap::openKey(const std::string& key) {
    if (!keyExists(key)) {
        return false;
    }
    ++depth_;
    return true;
}

std::string SystemSerialPortMap::readString(const std::string& name) {
    return ComNameFor(name, assigned_);
}

std::string ComNameFor(const std::string& device, const ComDeviceAssignment& assigned) {
    for (const auto& [name, path] : assigned) {
        if (path == device) {
            return name.substr(0, name.find(':'));
        }
    }
    const std::string legacy = "/dev/ttyS";
    const std::string number = device.starts_with(legacy) ? device.substr(legacy.size()) : "";
    if (isDigits(number) && number.size() <= 4) {
        const std::string com = "COM" + std::to_string(std::stoul(number) + 1);
        // A COM name given to another device is that device's alone.
        if (!assigned.contains(com + ":")) {
            return com;
        }
    }
    const auto slash = device.find_last_of('/');
    return slash == std::string::npos ? device : device.substr(slash + 1);
}

}  // namespace platform
