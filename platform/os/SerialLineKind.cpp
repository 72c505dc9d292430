#include "platform/os/SerialLineKind.h"

#include <sys/sysmacros.h>

#include <filesystem>
#include <system_error>

namespace platform {

namespace {

// Unix98 pseudo-terminal slaves; the masters and /dev/ptmx have numbers of their own.
constexpr unsigned FirstPtySlaveMajor = 136;
constexpr unsigned LastPtySlaveMajor = 143;

}  // namespace

SerialLineKind SerialLineKindOf(dev_t device, const std::string& sysfs) {
    const unsigned deviceMajor = major(device);
    if (deviceMajor >= FirstPtySlaveMajor && deviceMajor <= LastPtySlaveMajor) {
        return SerialLineKind::PseudoTerminal;
    }
    const std::filesystem::path node =
        sysfs + "/dev/char/" + std::to_string(deviceMajor) + ":" + std::to_string(minor(device));
    std::error_code error;
    const bool terminal =
        std::filesystem::read_symlink(node / "subsystem", error).filename() == "tty";
    // A serial driver's terminal hangs below the hardware of its port; the consoles, the
    // virtual consoles and /dev/ptmx belong to the terminal layer alone.
    if (terminal && std::filesystem::is_symlink(node / "device", error)) {
        return SerialLineKind::SerialDriver;
    }
    return SerialLineKind::None;
}

}  // namespace platform
