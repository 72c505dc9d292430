#pragma once

#include <sys/types.h>
#include <termios.h>

#include <map>
#include <string>

namespace platform {

// A serial device held open for the program alone, with the line settings it had before.
struct ComDeviceClaim {
    int descriptor = -1;
    dev_t device = 0;
    termios saved{};
    // Whether the claim set the device's exclusive flag (TIOCEXCL), and so lifts it at release.
    bool exclusive = false;
    // Empty when the claim holds; else the device and why it could not be had, for the operator.
    std::string failure;
};

// Opens `path` read-write as the program's serial device: only a serial driver's device or a
// pseudo-terminal's slave that is not the program's own terminal, not already in `heldHere`
// (device number -> COM name) and not held exclusively by another program. It is locked with
// flock, a serial driver's device also with TIOCEXCL.
ComDeviceClaim ClaimComDevice(const std::string& path,
                              const std::map<dev_t, std::string>& heldHere);

// Gives the device back as it was found: its line settings, and open to others again.
void ReleaseComDevice(const ComDeviceClaim& claim);

}  // namespace platform
