#pragma once

#include <sys/types.h>

#include <string>

namespace platform {

enum class SerialLineKind {
    // A serial driver's port: a UART, a USB adapter.
    SerialDriver,
    // The slave side of a Unix98 pseudo-terminal, as a simulated unit offers.
    PseudoTerminal,
    // Anything else: the console, a virtual console, /dev/ptmx, a device of another class.
    None,
};

// What the character device numbered `device` is, from the system's device tables under
// `sysfs`, without opening it: opening a console or /dev/ptmx, or a device of another class such
// as a watchdog, can have effects of its own.
SerialLineKind SerialLineKindOf(dev_t device, const std::string& sysfs = "/sys");

}  // namespace platform
