#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace platform {

// Which device node stands for each COM name ("COM1:" -> "/dev/ttyS0").
using ComDeviceAssignment = std::map<std::string, std::string>;

// Where the system keeps its device nodes and its terminals' attributes.
struct DeviceFolders {
    std::filesystem::path dev = "/dev";
    std::filesystem::path sysClassTty = "/sys/class/tty";
};

// The legacy UARTs at 0x3F8 and 0x2F8 are ttyS0 and ttyS1.
ComDeviceAssignment defaultComDevices(const DeviceFolders& folders = {});

// The defaults with ZENTROVA_COM1 and ZENTROVA_COM2 applied. Without ZENTROVA_COM2 and without
// a UART at ttyS1, COM2 is the first USB serial adapter by its /dev/serial/by-id name.
ComDeviceAssignment comDevicesFromEnvironment(const DeviceFolders& folders = {});

// Whether a device is there: its node exists and, for a port of the kernel's serial core, a
// UART stands behind it.
bool DevicePresent(const std::string& path, const DeviceFolders& folders = {});

}  // namespace platform
