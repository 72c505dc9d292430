#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/os/LinuxOs.h"
#include "tests/support/PseudoTerminal.h"

namespace {

using platform::InvalidHandle;

TEST(LinuxOs, IsNoWindowsAndHasNoSystemDirectory) {
    platform::LinuxOs os;
    EXPECT_NE(os.platformId(), 1u);
    EXPECT_NE(os.platformId(), 2u);
    char buffer[50] = "unchanged";
    EXPECT_EQ(os.systemDirectory(buffer, sizeof buffer), 0u);
    EXPECT_FALSE(os.executableDirectory().empty());
    EXPECT_NE(os.executableDirectory().back(), '/');
}

TEST(LinuxOs, ClaimIsExclusiveUntilReleased) {
    PseudoTerminal com2;
    ASSERT_FALSE(com2.path().empty());
    platform::LinuxOs os(platform::ComDeviceAssignment{{"COM2:", com2.path()}});

    const platform::Handle first = os.claimComDevice("COM2:");
    ASSERT_NE(first, InvalidHandle);
    EXPECT_GT(first, 2u);
    EXPECT_EQ(os.claimComDevice("COM2:"), InvalidHandle);

    // A second copy of the program opens the device anew and meets the lock.
    platform::LinuxOs other(platform::ComDeviceAssignment{{"COM2:", com2.path()}});
    EXPECT_EQ(other.claimComDevice("COM2:"), InvalidHandle);

    EXPECT_TRUE(os.releaseComDevice(first));
    const platform::Handle again = other.claimComDevice("COM2:");
    EXPECT_NE(again, InvalidHandle);
    EXPECT_TRUE(other.releaseComDevice(again));
}

TEST(LinuxOs, ASecondProcessCannotClaimWhatTheFirstHolds) {
    PseudoTerminal com2;
    platform::LinuxOs os(platform::ComDeviceAssignment{{"COM2:", com2.path()}});
    const platform::Handle held = os.claimComDevice("COM2:");
    ASSERT_NE(held, platform::InvalidHandle);
    const auto claimInChild = [&] {
        const pid_t child = fork();
        if (child == 0) {
            platform::LinuxOs second(platform::ComDeviceAssignment{{"COM2:", com2.path()}});
            _exit(second.claimComDevice("COM2:") == platform::InvalidHandle ? 1 : 0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    };
    EXPECT_FALSE(claimInChild());
    EXPECT_TRUE(os.releaseComDevice(held));
    EXPECT_TRUE(claimInChild());
}

TEST(LinuxOs, ClaimOfAMissingOrUnassignedDeviceFails) {
    platform::LinuxOs os(platform::ComDeviceAssignment{{"COM1:", "/dev/zentrova-no-such-device"}});
    EXPECT_EQ(os.claimComDevice("COM1:"), InvalidHandle);
    EXPECT_EQ(os.claimComDevice("COM2:"), InvalidHandle);
}

TEST(LinuxOs, ReleasingNothingFailsHarmlessly) {
    platform::LinuxOs os;
    EXPECT_FALSE(os.releaseComDevice(0));
    EXPECT_FALSE(os.releaseComDevice(InvalidHandle));
}

TEST(LinuxOs, CopyReplacesAnExistingTarget) {
    const auto dir = std::filesystem::temp_directory_path() / "zentrova-copy-test";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "source") << "new";
    std::ofstream(dir / "target") << "old contents";
    platform::LinuxOs os;
    EXPECT_TRUE(os.copyFile((dir / "source").string(), (dir / "target").string()));
    std::ifstream target(dir / "target");
    std::string text;
    std::getline(target, text);
    EXPECT_EQ(text, "new");
    EXPECT_FALSE(os.copyFile((dir / "missing").string(), (dir / "target").string()));
    std::filesystem::remove_all(dir);
}

TEST(LinuxOs, SleepIsNeverShorterThanAsked) {
    platform::LinuxOs os;
    for (unsigned ms : {0u, 1u, 5u, 10u}) {
        const auto start = std::chrono::steady_clock::now();
        os.Sleep(ms);
        EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(ms)) << ms;
    }
}

}  // namespace
