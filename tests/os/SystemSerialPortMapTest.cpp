/*
 * Checks how Linux serial devices become the COM names and the registry-like map from which the
 * port list is filled. The naming and listing functions are tried first, then the list as a whole,
 * the steps through the map's keys, and the choice of COM2 from the environment. DeviceTree
 * supplies device folders made of plain files and links, so the machine's own ports play no part.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "link/PortList.h"
#include "platform/os/LinuxOs.h"
#include "platform/os/SystemSerialPortMap.h"
#include "tests/support/TempDir.h"

namespace {

TEST(SystemSerialPortMap, NamesEachDeviceByItsComName) {
    const platform::ComDeviceAssignment assigned{{"COM1:", "/dev/ttyS0"},
                                                 {"COM2:", "/dev/ttyUSB0"}};
    // An assigned device takes its assigned name; otherwise ttyS counts from zero, so ttyS9 is
    // COM10. ttyS1 would be COM2, but that name is given to ttyUSB0, so it keeps its own. So do
    // names without a usable number.
    const std::pair<const char*, const char*> cases[] = {
        {"/dev/ttyUSB0", "COM2"},
        {"/dev/ttyS0", "COM1"},
        {"/dev/ttyS1", "ttyS1"},
        {"/dev/ttyS9", "COM10"},
        {"/dev/ttyACM0", "ttyACM0"},
        {"/dev/ttySx", "ttySx"},
        {"/dev/ttyS123456789", "ttyS123456789"},
    };
    for (const auto& [device, name] : cases) {
        EXPECT_EQ(platform::ComNameFor(device, assigned), name) << device;
    }
}

// A folder standing in for /dev and /sys/class/tty.
struct DeviceTree {
    // Declared before folders, whose initializer builds its paths from it.
    TempDir dir;
    platform::DeviceFolders folders{dir.file("dev"), dir.file("sys")};

    DeviceTree() {
        std::filesystem::create_directories(folders.dev / "serial" / "by-id");
        std::filesystem::create_directories(folders.sysClassTty);
    }
    // Leaves an empty plain file; the stream is closed again by the end of the statement.
    std::string node(const std::string& name) const {
        std::ofstream(folders.dev / name);
        return (folders.dev / name).string();
    }
    // The link is relative, as udev makes them: two steps up from serial/by-id is the dev folder.
    // The path returned is the link's, not its target's.
    std::string byId(const std::string& name, const std::string& target) const {
        const auto link = folders.dev / "serial" / "by-id" / name;
        std::filesystem::create_symlink("../../" + target, link);
        return link.string();
    }
    // The serial core's record of a port with no UART behind it.
    void noUart(const std::string& name) const {
        std::filesystem::create_directories(folders.sysClassTty / name);
        std::ofstream(folders.sysClassTty / name / "type") << "0\n";
    }
    // Only spells the path; nothing is created.
    std::string missing(const std::string& name) const { return (folders.dev / name).string(); }
};

TEST(SystemSerialPortMap, ListsEachPresentDeviceOnce) {
    DeviceTree tree;
    const std::string ttyS0 = tree.node("ttyS0");
    const std::string ttyS1 = tree.node("ttyS1");
    tree.noUart("ttyS1");
    const std::string usb = tree.node("ttyUSB0");
    const std::string adapter = tree.byId("usb-FTDI_A1-if00-port0", "ttyUSB0");
    const std::string pty = tree.node("pts7");

    const platform::ComDeviceAssignment assigned{{"COM1:", tree.missing("ttyS9")},
                                                 {"COM2:", adapter}};
    const auto devices =
        platform::SerialPortMapDevices({ttyS0, ttyS1, usb, adapter, pty}, assigned, tree.folders);
    // ttyS1 has no UART, the adapter is listed once under both its names, COM1's device is
    // missing.
    EXPECT_EQ(devices, (std::vector<std::string>{ttyS0, usb, pty}));
    // The assignment names the by-id link, yet the node behind it gets the name too, so the two
    // are compared as devices and not as text.
    EXPECT_EQ(platform::ComNameFor(usb, assigned), "COM2");
}

TEST(SystemSerialPortMap, FillsThePortListWithAssignedDevicesIncluded) {
    DeviceTree tree;
    const std::string com1 = tree.node("ttyQ0");
    const std::string other = tree.node("ttyQ1");
    const std::string com2 = tree.node("pts7");
    // The lister leaves com2 out: it can enter the list only through the assignment, and it comes
    // after the listed ones.
    platform::LinuxOs os(platform::ComDeviceAssignment{{"COM1:", com1}, {"COM2:", com2}}, [&] {
        return std::vector<std::string>{com1, other};
    });
    std::vector<std::string> entries;
    devlink::FillPortList(os, entries);
    EXPECT_EQ(entries, (std::vector<std::string>{"COM1", "ttyQ1", "COM2"}));
}

TEST(SystemSerialPortMap, StepsDownOnlyThroughTheMapsKeys) {
    platform::SystemSerialPortMap map({}, {});
    EXPECT_FALSE(map.keyExists("SOFTWARE"));
    // DEVICEMAP lies below HARDWARE, so it cannot be opened from the top. The failed attempt
    // leaves the position as it was, and the next steps work.
    EXPECT_FALSE(map.openKey("DEVICEMAP"));
    EXPECT_TRUE(map.openKey("HARDWARE"));
    EXPECT_TRUE(map.openKey("DEVICEMAP"));
    EXPECT_TRUE(map.openKey("SERIALCOMM"));
    // Names are looked up below the current key, and SERIALCOMM has no key of its own name inside.
    EXPECT_FALSE(map.keyExists("SERIALCOMM"));
    EXPECT_TRUE(map.valueNames().empty());
}

struct EnvironmentCase {
    const char* name;
    const char* com2Variable;  // nullptr: unset
    bool ttyS1;
    // False writes a type record of 0; true writes no record at all.
    bool ttyS1HasUart;
    bool adapters;
    // Not looked at when com2Variable names a device.
    const char* com2;  // below the tree's dev folder
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// bytes of the struct.
void PrintTo(const EnvironmentCase& c, std::ostream* out) {
    *out << c.name;
}

class ComDevicesFromEnvironment : public ::testing::TestWithParam<EnvironmentCase> {};

TEST_P(ComDevicesFromEnvironment, Com2IsTheNamedDeviceTheLegacyPortOrTheFirstAdapter) {
    const EnvironmentCase& c = GetParam();
    DeviceTree tree;
    if (c.ttyS1) {
        tree.node("ttyS1");
    }
    if (!c.ttyS1HasUart) {
        tree.noUart("ttyS1");
    }
    if (c.adapters) {
        tree.node("ttyUSB0");
        tree.node("ttyUSB1");
        // Link order and node order disagree on purpose: FTDI sorts before Prolific but points to
        // ttyUSB1, so a choice by node name would show.
        tree.byId("usb-Prolific-if00-port0", "ttyUSB0");
        tree.byId("usb-FTDI_A1-if00-port0", "ttyUSB1");
    }
    // A value from the environment of the test run would otherwise decide COM1.
    unsetenv("ZENTROVA_COM1");
    if (c.com2Variable != nullptr) {
        setenv("ZENTROVA_COM2", c.com2Variable, 1);
    } else {
        unsetenv("ZENTROVA_COM2");
    }
    auto devices = platform::comDevicesFromEnvironment(tree.folders);
    // Unset before the checks, so that nothing is left for the next case even if one fails.
    unsetenv("ZENTROVA_COM2");
    // No case creates ttyS0: COM1 falls back to it without looking whether it exists.
    EXPECT_EQ(devices["COM1:"], (tree.folders.dev / "ttyS0").string());
    const std::string expected = c.com2Variable != nullptr && *c.com2Variable != '\0'
                                     ? std::string(c.com2Variable)
                                     : (tree.folders.dev / c.com2).string();
    EXPECT_EQ(devices["COM2:"], expected);
}

// A named device wins without being present. After it come ttyS1 if it has a UART, then the first
// adapter by link name, and with none of these ttyS1 again, present or not.
INSTANTIATE_TEST_SUITE_P(
    Environment, ComDevicesFromEnvironment,
    ::testing::Values(EnvironmentCase{"Named", "/dev/ttyACM0", false, true, true, ""},
                      EnvironmentCase{"EmptyCountsAsUnset", "", false, true, true,
                                      "serial/by-id/usb-FTDI_A1-if00-port0"},
                      EnvironmentCase{"LegacyPort", nullptr, true, true, true, "ttyS1"},
                      EnvironmentCase{"FirstAdapterByName", nullptr, false, true, true,
                                      "serial/by-id/usb-FTDI_A1-if00-port0"},
                      EnvironmentCase{"LegacyNodeWithoutUart", nullptr, true, false, true,
                                      "serial/by-id/usb-FTDI_A1-if00-port0"},
                      EnvironmentCase{"NothingThere", nullptr, false, true, false, "ttyS1"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
