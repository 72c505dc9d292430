#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/os/LinuxOs.h"

namespace {

using platform::InvalidHandle;

// A pseudo-terminal stands in for a serial device.
class PseudoTerminal {
public:
    PseudoTerminal() {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ >= 0 && grantpt(master_) == 0 && unlockpt(master_) == 0) {
            path_ = ptsname(master_);
        }
    }
    ~PseudoTerminal() {
        if (master_ >= 0) {
            ::close(master_);
        }
    }
    const std::string& path() const { return path_; }

private:
    int master_ = -1;
    std::string path_;
};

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
