#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/os/SystemErrorText.h"
#include "platform/os/WindowsOs.h"
#include "tests/support/ScriptedCommApi.h"
#include "tests/support/ScriptedOs.h"

namespace {

using platform::ScriptedCommApi;
using platform::WindowsOs;

// A 9600 7E2 line with DTR on, as another program could have left it.
DCB foundLine() {
    DCB line{};
    line.DCBlength = sizeof line;
    line.BaudRate = 9600;
    line.ByteSize = 7;
    line.Parity = EVENPARITY;
    line.StopBits = TWOSTOPBITS;
    line.fDtrControl = DTR_CONTROL_ENABLE;
    return line;
}

// The system's COM1, COM2 and a USB adapter at COM7, as the registry lists them.
class WindowsOsTest : public ::testing::Test {
protected:
    WindowsOsTest() {
        for (const char* name : {"COM1:", "COM2:", "\\\\.\\COM7"}) {
            comm.devices[name].line = foundLine();
            // Only the read interval is set, which the recorded calls show as 50/0/0.
            comm.devices[name].timeouts = {50, 0, 0, 0, 0};
        }
        registry.registry.keys["HARDWARE\\DEVICEMAP\\SERIALCOMM"] = {{"\\Device\\Serial0", "COM1"},
                                                                     {"\\Device\\Serial1", "COM2"},
                                                                     {"\\Device\\VCP0", "COM7"}};
    }
    // Fills the port list as the start-up does.
    std::vector<std::string> fillPortList() {
        // Steps down one key at a time and returns an empty list if one is missing. Going through
        // os matters: the ports listed here are the ones a later assignComDevice accepts.
        auto map = os.openSerialPortMap();
        std::vector<std::string> ports;
        for (const char* key : {"HARDWARE", "DEVICEMAP", "SERIALCOMM"}) {
            if (!map->keyExists(key) || !map->openKey(key)) {
                return ports;
            }
        }
        for (const std::string& name : map->valueNames()) {
            ports.push_back(map->readString(name));
        }
        return ports;
    }

    // The order matters: comm is built on clock, and os uses comm and registry. Being last, os is
    // destroyed first, while the API it may still call to close claims is there.
    core::VirtualClock clock;
    ScriptedCommApi comm{clock};
    platform::ScriptedOs registry;
    WindowsOs os{platform::windowsComDevices(), &comm,
                 [this] { return registry.openSerialPortMap(); }};
};

TEST_F(WindowsOsTest, IsTheNtFamilyWithNoSystemFolderToCopyADriverInto) {
    // 2 is VER_PLATFORM_WIN32_NT.
    EXPECT_EQ(os.platformId(), 2u);
    // Filled beforehand, so that the check below sees the buffer really being emptied.
    char folder[50] = "unchanged";
    EXPECT_EQ(os.systemDirectory(folder, sizeof folder), 0u);
    EXPECT_STREQ(folder, "");
}

TEST_F(WindowsOsTest, AClaimKeepsTheDevicesLineAndTheReleasePutsItBack) {
    const platform::Handle handle = os.claimComDevice("COM2:");
    ASSERT_NE(handle, platform::InvalidHandle);
    EXPECT_EQ(os.describeClaim("COM2:"), "COM2");
    EXPECT_EQ(comm.callsFrom(), "CreateFileA COM2:; GetCommState COM2:; GetCommTimeouts COM2:");

    // Stands for the program's own changes during the claim. The release must bring back 9600 and
    // 50/0/0, as read when claiming, not these values.
    comm.devices["COM2:"].line.BaudRate = 4800;
    comm.devices["COM2:"].timeouts = {MAXDWORD, 0, 0, 0, 0};
    const std::size_t claimed = comm.calls.size();
    EXPECT_TRUE(os.releaseComDevice(handle));
    // The settings go back before the handle is closed, since they are written through it.
    EXPECT_EQ(comm.callsFrom(claimed),
              "SetCommState COM2: 9600 7E2 dtr=1 rts=0; SetCommTimeouts COM2: 50/0/0; "
              "CloseHandle COM2:");
    EXPECT_FALSE(os.releaseComDevice(handle));
    EXPECT_FALSE(os.releaseComDevice(platform::InvalidHandle));
}

TEST_F(WindowsOsTest, AFailedClaimNamesItsCauseInTheSystemsWords) {
    comm.openErrors["COM2:"] = ERROR_ACCESS_DENIED;
    EXPECT_EQ(os.claimComDevice("COM2:"), platform::InvalidHandle);
    EXPECT_EQ(os.describeClaim("COM2:"), "COM2: " + platform::SystemErrorText(ERROR_ACCESS_DENIED));

    // A device that is no serial port is not held either.
    comm.refusals["GetCommState"] = ERROR_INVALID_FUNCTION;
    // The open itself succeeds here and GetCommState is refused, so the handle has to be closed
    // again, and the cause is given in the program's own words.
    EXPECT_EQ(os.claimComDevice("COM1:"), platform::InvalidHandle);
    EXPECT_EQ(os.describeClaim("COM1:"), "COM1: not a serial device");
    EXPECT_FALSE(comm.isOpen("COM1:"));
}

TEST_F(WindowsOsTest, AListedPortIsClaimedAsTheProgramsCom1InAnyCase) {
    // Must come first: without the listing COM7 would be a name the map did not list.
    EXPECT_EQ(fillPortList(), (std::vector<std::string>{"COM1", "COM2", "COM7"}));
    struct Case {
        std::string typed;
        std::string opened;
    };
    // The cases share one os, so "com2" right after "com7" also shows that a name not accepted
    // leads back to COM1's own device instead of keeping the previous one.
    for (const Case& c : {Case{"COM7", "\\\\.\\COM7"}, Case{"com7", "\\\\.\\COM7"},
                          // COM2's device stays COM2's, whatever the case.
                          Case{"com2", "COM1:"}, Case{"COM1", "COM1:"},
                          // Names the map did not list, and partly typed ones.
                          Case{"COM9", "COM1:"}, Case{"CO", "COM1:"}, Case{"", "COM1:"}}) {
        SCOPED_TRACE(c.typed);
        os.assignComDevice("COM1:", c.typed);
        // Makes the first recorded call the open of this case.
        comm.calls.clear();
        const platform::Handle handle = os.claimComDevice("COM1:");
        ASSERT_NE(handle, platform::InvalidHandle);
        EXPECT_EQ(comm.calls.front(), "CreateFileA " + c.opened);
        // COM1 must be free again before the next case claims it.
        os.releaseComDevice(handle);
    }
}

TEST_F(WindowsOsTest, COM2InAnyCaseIsCom2sOwnName) {
    fillPortList();
    os.assignComDevice("COM1:", "com2");
    // Both are held at the same time, which works only if the assignment left COM1 on a device of
    // its own.
    const platform::Handle com2 = os.claimComDevice("COM2:");
    const platform::Handle com1 = os.claimComDevice("COM1:");
    EXPECT_NE(com2, platform::InvalidHandle);
    EXPECT_NE(com1, platform::InvalidHandle);
    EXPECT_EQ(os.comDevice("COM2:"), "COM2");
    EXPECT_EQ(os.comDevice("COM1:"), "COM1");
}

TEST_F(WindowsOsTest, AVanishedClaimIsDroppedWithoutTouchingTheDeviceAndCanBeClaimedAgain) {
    std::vector<std::string> lost;
    os.onClaimLost([&](const std::string& name) { lost.push_back(name); });
    ASSERT_NE(os.claimComDevice("COM2:"), platform::InvalidHandle);
    // Each claim has a number, by which a report about a vanished device is matched to the claim
    // it belongs to.
    const platform::ClaimedComHandle first = os.claimedHandle("COM2:");
    comm.calls.clear();

    // A report about an older claim changes nothing.
    os.claimVanished("COM2:", first.claim - 1, ERROR_DEVICE_NOT_CONNECTED);
    EXPECT_TRUE(lost.empty());
    os.claimVanished("COM2:", first.claim, ERROR_DEVICE_NOT_CONNECTED);
    EXPECT_EQ(lost, std::vector<std::string>{"COM2:"});
    // Only the handle is closed: there is no device left to take the old settings, unlike in an
    // ordinary release.
    EXPECT_EQ(comm.callsFrom(), "CloseHandle COM2:");
    EXPECT_EQ(os.claimedHandle("COM2:").handle, nullptr);
    EXPECT_EQ(os.describeClaim("COM2:"), "COM2: the device has gone away (" +
                                             platform::SystemErrorText(ERROR_DEVICE_NOT_CONNECTED) +
                                             ")");

    ASSERT_NE(os.claimComDevice("COM2:"), platform::InvalidHandle);
    // The new claim has a higher number, so a late report about the first one cannot drop it.
    EXPECT_GT(os.claimedHandle("COM2:").claim, first.claim);
    EXPECT_EQ(os.describeClaim("COM2:"), "COM2");
}

TEST_F(WindowsOsTest, RealtimeRaisesTheThreadToTimeCriticalAndRestoresIt) {
    comm.priority = THREAD_PRIORITY_ABOVE_NORMAL;
    EXPECT_TRUE(os.enterRealtime());
    // Already raised, it returns false and calls nothing. The second leave below does nothing
    // either, so the calls show one raise and one restore.
    EXPECT_FALSE(os.enterRealtime());
    os.leaveRealtime();
    os.leaveRealtime();
    // 15 is THREAD_PRIORITY_TIME_CRITICAL, and 1 is the ABOVE_NORMAL found before, not the normal
    // priority 0.
    EXPECT_EQ(comm.callsFrom(), "GetThreadPriority; SetThreadPriority 15; SetThreadPriority 1");

    // Refused, it stays as it was and nothing is put back.
    comm.calls.clear();
    comm.refusals["SetThreadPriority"] = ERROR_ACCESS_DENIED;
    EXPECT_FALSE(os.enterRealtime());
    os.leaveRealtime();
    // No third call: a refused raise leaves nothing for leaveRealtime to restore.
    EXPECT_EQ(comm.callsFrom(), "GetThreadPriority; SetThreadPriority 15");
}

TEST_F(WindowsOsTest, WhatIsStillClaimedIsPutBackAndClosedAtTheEnd) {
    {
        // An object of its own, so that its destructor runs at the end of the block, before the
        // check.
        WindowsOs scoped(platform::windowsComDevices(), &comm);
        ASSERT_NE(scoped.claimComDevice("COM1:"), platform::InvalidHandle);
        // Drops the calls of the claim; what is recorded from here on comes from the destructor.
        comm.calls.clear();
    }
    EXPECT_EQ(comm.callsFrom(),
              "SetCommState COM1: 9600 7E2 dtr=1 rts=0; SetCommTimeouts COM1: 50/0/0; "
              "CloseHandle COM1:");
}

}  // namespace
