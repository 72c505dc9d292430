/*
 * Checks how a device number is sorted into serial driver, pseudo-terminal or neither, against a
 * small /sys built in a temporary folder. The table drives both passes: the first creates the
 * entries, the second asks about each row.
 */
#include "platform/os/SerialLineKind.h"

#include <gtest/gtest.h>
#include <sys/sysmacros.h>

#include <filesystem>

#include "tests/support/TempDir.h"

namespace {

using platform::SerialLineKind;

// One device's entry in a made-up /sys: its class, and the hardware it hangs below if any.
struct SysfsEntry {
    const char* name;
    unsigned major;
    unsigned minor;
    const char* subsystem;  // nullptr: no entry at all
    bool hasParent;
    SerialLineKind expected;
};

// A "tty" entry counts only with hardware below it, and hardware alone does not make the watchdog
// a serial line. Pseudo-terminal slaves are told by their major number, 136 to 143, without an
// entry; 128 belongs to the masters.
const SysfsEntry Entries[] = {
    {"LegacySerialPort", 4, 65, "tty", true, SerialLineKind::SerialDriver},
    {"UsbAdapter", 188, 0, "tty", true, SerialLineKind::SerialDriver},
    {"Console", 5, 1, "tty", false, SerialLineKind::None},
    {"VirtualConsole", 4, 1, "tty", false, SerialLineKind::None},
    {"PseudoTerminalMultiplexer", 5, 2, "tty", false, SerialLineKind::None},
    {"WatchdogWithItsHardware", 10, 130, "misc", true, SerialLineKind::None},
    {"NotListed", 189, 0, nullptr, false, SerialLineKind::None},
    {"PseudoTerminalSlave", 136, 3, nullptr, false, SerialLineKind::PseudoTerminal},
    {"PseudoTerminalSlaveLastMajor", 143, 255, nullptr, false, SerialLineKind::PseudoTerminal},
    {"PseudoTerminalMaster", 128, 0, nullptr, false, SerialLineKind::None},
};

TEST(SerialLineKind, OnlyASerialDriversTerminalOrAPseudoTerminalSlaveIsASerialLine) {
    TempDir sysfs;
    for (const SysfsEntry& entry : Entries) {
        if (entry.subsystem == nullptr) {
            continue;
        }
        const std::filesystem::path node = sysfs.file("dev/char/" + std::to_string(entry.major) +
                                                      ":" + std::to_string(entry.minor));
        std::filesystem::create_directories(node);
        // Three steps up from dev/char/4:65 is the made-up root. Nothing creates class/ or
        // devices/, so these links dangle and their text has to be enough.
        std::filesystem::create_symlink(std::string("../../../class/") + entry.subsystem,
                                        node / "subsystem");
        if (entry.hasParent) {
            std::filesystem::create_symlink("../../../devices/pnp0/00:01", node / "device");
        }
    }
    for (const SysfsEntry& entry : Entries) {
        EXPECT_EQ(platform::SerialLineKindOf(makedev(entry.major, entry.minor), sysfs.file("")),
                  entry.expected)
            << entry.name;
    }
}

}  // namespace
