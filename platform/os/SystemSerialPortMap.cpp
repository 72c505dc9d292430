/*
 * Presents serial device paths as a three-level registry key whose value names are the paths and
 * whose data are COM names. A reader steps down with openKey, then passes a value name to
 * readString, which leaves the naming to ComNameFor. SerialPortMapDevices builds a list of the
 * kind the constructor takes. Both free functions compare devices by resolved path, so several
 * links to one node count as one device.
 */
#include "platform/os/SystemSerialPortMap.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>

namespace platform {

namespace {
const std::array<std::string, 3> MapPath = {"HARDWARE", "DEVICEMAP", "SERIALCOMM"};

bool isDigits(const std::string& text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

// Where a path leads: a by-id name and the node it points at are one device.
std::string resolved(const std::string& path) {
    std::error_code error;
    // A path that cannot be resolved, such as a missing node, stands for itself instead of
    // throwing.
    const std::filesystem::path target = std::filesystem::canonical(path, error);
    return error ? path : target.string();
}
}  // namespace

SystemSerialPortMap::SystemSerialPortMap(std::vector<std::string> devices,
                                         ComDeviceAssignment assigned)
    : devices_(std::move(devices)), assigned_(std::move(assigned)) {}

bool SystemSerialPortMap::keyExists(const std::string& key) {
    // At depth 3 the path is used up and no key lies below; the bound must be tested before the
    // index.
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

std::vector<std::string> SerialPortMapDevices(const std::vector<std::string>& listed,
                                              const ComDeviceAssignment& assigned,
                                              const DeviceFolders& folders) {
    std::vector<std::string> devices;
    std::vector<std::string> seen;
    const auto add = [&](const std::string& device) {
        const std::string target = resolved(device);
        if (DevicePresent(device, folders) &&
            std::find(seen.begin(), seen.end(), target) == seen.end()) {
            devices.push_back(device);
            seen.push_back(target);
        }
    };
    // Listed devices go first, so their spelling is kept when an assigned path leads to the same
    // node.
    for (const std::string& device : listed) {
        add(device);
    }
    // Assigned devices (a pseudo-terminal, an adapter under another name) belong in the list
    // even where the system does not count them as serial ports.
    for (const auto& [name, device] : assigned) {
        add(device);
    }
    return devices;
}

std::string ComNameFor(const std::string& device, const ComDeviceAssignment& assigned) {
    const std::string target = resolved(device);
    for (const auto& [name, path] : assigned) {
        if (path == device || resolved(path) == target) {
            return name.substr(0, name.find(':'));
        }
    }
    const std::string legacy = "/dev/ttyS";
    const std::string number = device.starts_with(legacy) ? device.substr(legacy.size()) : "";
    // The four-digit limit keeps stoul from overflowing. "/dev/ttyS4" gives COM5, while an empty
    // or non-digit rest falls through to the last path component.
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
