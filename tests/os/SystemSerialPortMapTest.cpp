#include <gtest/gtest.h>

#include "link/PortList.h"
#include "platform/os/LinuxOs.h"
#include "platform/os/SystemSerialPortMap.h"

namespace {

TEST(SystemSerialPortMap, NamesEachDeviceByItsComName) {
    const platform::ComDeviceAssignment assigned{{"COM1:", "/dev/ttyS0"},
                                                 {"COM2:", "/dev/ttyUSB0"}};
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

TEST(SystemSerialPortMap, FillsThePortListWithAssignedDevicesIncluded) {
    platform::LinuxOs os(
        platform::ComDeviceAssignment{{"COM1:", "/dev/ttyS0"}, {"COM2:", "/dev/pts/7"}}, [] {
            return std::vector<std::string>{"/dev/ttyS0", "/dev/ttyS1", "/dev/ttyUSB0"};
        });
    std::vector<std::string> entries;
    devlink::FillPortList(os, entries);
    // ttyS1 gave its COM2 name to the assigned pseudo-terminal and shows under its own.
    EXPECT_EQ(entries, (std::vector<std::string>{"COM1", "ttyS1", "ttyUSB0", "COM2"}));
}

TEST(SystemSerialPortMap, StepsDownOnlyThroughTheMapsKeys) {
    platform::SystemSerialPortMap map({}, {});
    EXPECT_FALSE(map.keyExists("SOFTWARE"));
    EXPECT_FALSE(map.openKey("DEVICEMAP"));
    EXPECT_TRUE(map.openKey("HARDWARE"));
    EXPECT_TRUE(map.openKey("DEVICEMAP"));
    EXPECT_TRUE(map.openKey("SERIALCOMM"));
    EXPECT_FALSE(map.keyExists("SERIALCOMM"));
    EXPECT_TRUE(map.valueNames().empty());
}

TEST(ComDevicesFromEnvironment, ReassignsOnlyWhatIsSet) {
    unsetenv("ZENTROVA_COM1");
    setenv("ZENTROVA_COM2", "/dev/ttyUSB0", 1);
    bool reassigned = false;
    auto devices = platform::comDevicesFromEnvironment(&reassigned);
    EXPECT_TRUE(reassigned);
    EXPECT_EQ(devices["COM1:"], "/dev/ttyS0");
    EXPECT_EQ(devices["COM2:"], "/dev/ttyUSB0");
    unsetenv("ZENTROVA_COM2");
    devices = platform::comDevicesFromEnvironment(&reassigned);
    EXPECT_FALSE(reassigned);
    EXPECT_EQ(devices["COM2:"], "/dev/ttyS1");
}

}  // namespace
