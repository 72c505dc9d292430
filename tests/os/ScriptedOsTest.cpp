/*
 * Checks the scripted system that other tests build on: exclusive device claims, the return values
 * of the system directory call, and sleeps that move a virtual clock.
 */
#include <gtest/gtest.h>

#include "tests/support/ScriptedOs.h"

namespace {

TEST(ScriptedOs, ClaimsLikeARealDevice) {
    platform::ScriptedOs os;
    os.busyDevices.insert("COM1:");
    EXPECT_EQ(os.claimComDevice("COM1:"), platform::InvalidHandle);
    const platform::Handle com2 = os.claimComDevice("COM2:");
    ASSERT_NE(com2, platform::InvalidHandle);
    EXPECT_EQ(os.claimComDevice("COM2:"), platform::InvalidHandle);
    EXPECT_TRUE(os.releaseComDevice(com2));
    EXPECT_FALSE(os.releaseComDevice(0));
    EXPECT_FALSE(os.releaseComDevice(platform::InvalidHandle));
    EXPECT_TRUE(os.heldDevices().empty());
}

TEST(ScriptedOs, SystemDirectoryFollowsTheBufferContract) {
    platform::ScriptedOs os;
    char buffer[8];
    EXPECT_EQ(os.systemDirectory(buffer, sizeof buffer), 0u);
    os.systemDirectoryValue = "C:\\WIN";
    EXPECT_EQ(os.systemDirectory(buffer, sizeof buffer), 6u);
    EXPECT_STREQ(buffer, "C:\\WIN");
    // The path above has 6 characters, fits the 8-byte buffer with its terminator and returns 6.
    // This one has 10 and does not fit, so the result is the size needed, terminator included: 11.
    os.systemDirectoryValue = "C:\\WINDOWS";
    EXPECT_EQ(os.systemDirectory(buffer, sizeof buffer), 11u);
}

TEST(ScriptedOs, SleepAdvancesTheVirtualClockOnly) {
    platform::ScriptedOs os;
    os.Sleep(5);
    os.Sleep(10);
    EXPECT_EQ(os.clock.nowNs(), 15'000'000);
    EXPECT_EQ(os.sleeps, (std::vector<unsigned>{5, 10}));
}

}  // namespace
