/*
 * Checks which route a port write takes: straight to the PC's ports or through the claimed device
 * of a COM port. Pseudo-terminals play the devices and RecordingPorts collects the addresses
 * written directly, so a write can be seen to arrive by one route and not the other.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "app/PortAccessChoice.h"
#include "link/PortList.h"
#include "platform/os/LinuxOs.h"
#include "platform/portio/TSmallPort.h"
#include "tests/support/PseudoTerminal.h"
#include "tests/support/TempDir.h"

namespace {

// Stands in for the PC's own ports: records what reaches them.
class RecordingPorts final : public platform::PortBackend {
public:
    explicit RecordingPorts(std::vector<std::uint16_t>& written) : written_(written) {}
    bool open() override { return true; }
    void close() override {}
    std::uint8_t readByte(std::uint16_t) override { return 0xC1; }
    void writeByte(std::uint16_t port, std::uint8_t) override { written_.push_back(port); }

private:
    // Held by reference because the port takes ownership of this object: the caller's vector stays
    // readable, and it must outlive the port.
    std::vector<std::uint16_t>& written_;
};

TEST(PortAccessChoice, OnlyAComPortOnItsLegacyDeviceIsDrivenDirectly) {
    PseudoTerminal legacyCom1;
    PseudoTerminal legacyCom2;
    PseudoTerminal adapter;
    PseudoTerminal other;
    TempDir dir;
    // COM1 reaches its legacy device by another name; COM2 stands for an adapter.
    std::filesystem::create_symlink(legacyCom1.path(), dir.file("byName"));
    platform::LinuxOs os(
        platform::ComDeviceAssignment{{"COM1:", dir.file("byName")}, {"COM2:", adapter.path()}},
        [&] { return std::vector<std::string>{other.path()}; });
    std::vector<std::uint16_t> direct;
    platform::TSmallPort port(app::ChoosePortBackend(
        std::make_unique<RecordingPorts>(direct), os,
        platform::ComDeviceAssignment{{"COM1:", legacyCom1.path()}, {"COM2:", legacyCom2.path()}}));
    ASSERT_TRUE(port.Open());
    // COM2 is claimed before the writes because its bytes travel through the claimed device.
    ASSERT_NE(os.claimComDevice("COM2:"), platform::InvalidHandle);

    port.writeByte(0x3F8, 0x45);
    port.writeByte(0x2F8, 0x45);
    // 0x3F8 is COM1's usual address and 0x2F8 COM2's. The first goes direct although the two paths
    // differ in spelling, which a plain comparison of names would miss.
    EXPECT_EQ(direct, std::vector<std::uint16_t>{0x3F8});
    EXPECT_EQ(adapter.received(), std::vector<std::uint8_t>{0x45});

    // COM1 moved to another listed device: that device is reached through its claim.
    std::vector<std::string> entries;
    devlink::FillPortList(os, entries);
    os.assignComDevice("COM1:", entries.front());
    ASSERT_NE(os.claimComDevice("COM1:"), platform::InvalidHandle) << os.describeClaim("COM1:");
    port.writeByte(0x3F8, 0x50);
    // Still the single entry from before the move, so the second write to 0x3F8 did not go direct.
    EXPECT_EQ(direct, std::vector<std::uint16_t>{0x3F8});
    EXPECT_EQ(other.received(), std::vector<std::uint8_t>{0x50});
}

TEST(PortAccessChoice, WithoutPortAccessEveryComPortGoesThroughItsDevice) {
    PseudoTerminal com1;
    platform::LinuxOs os(platform::ComDeviceAssignment{{"COM1:", com1.path()}});
    // COM1 sits on its legacy device here, which led to direct access in the test above; with a
    // null backend the byte goes to the device instead.
    platform::TSmallPort port(app::ChoosePortBackend(
        nullptr, os, platform::ComDeviceAssignment{{"COM1:", com1.path()}, {"COM2:", ""}}));
    ASSERT_TRUE(port.Open());
    ASSERT_NE(os.claimComDevice("COM1:"), platform::InvalidHandle);
    port.writeByte(0x3F8, 0x45);
    EXPECT_EQ(com1.received(), std::vector<std::uint8_t>{0x45});
}

}  // namespace
