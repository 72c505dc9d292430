/*
 * Runs the built program as a separate process against a served unit on a pseudo-terminal and
 * judges it from outside. The evidence is the frames the unit received, the line settings, the
 * exit status, the stderr file and /proc. As the program runs at its own pace, the tests poll for
 * a sign of progress before they act, usually the first probe frame. They cover the end by a
 * signal, the report of a failed claim and the giving up of capabilities.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/os/LinuxOs.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ServedUnit.h"
#include "tests/support/TempDir.h"
#include "tests/support/Unprivileged.h"

namespace {

using namespace std::chrono_literals;
using Frame = std::vector<std::uint8_t>;

// Once the unit has received this frame, the program has claimed the device and set the line, so
// the tests take it as the sign that the start got that far.
const Frame Probe{0x45, 0, 0};
const Frame Unlock{0x61, 0, 0};

// The program itself, started as its own process against the unit on a pseudo-terminal.
class Program {
public:
    Program(const std::string& binary, const std::string& com2, const std::string& com1,
            const std::string& stderrPath, bool unprivileged = false)
        : process_(start(binary, com2, com1, stderrPath, unprivileged)) {}

    pid_t pid() const { return process_.pid(); }
    std::optional<int> awaitEnd() { return process_.awaitEnd(); }
    // A line of /proc/<pid>/status ("CapEff"), without its name.
    std::string status(const std::string& name) const {
        std::ifstream in("/proc/" + std::to_string(pid()) + "/status");
        std::string line;
        while (std::getline(in, line)) {
            // The colon keeps a name from matching a longer one that begins the same way. For
            // "CapEff" the search then skips the colon and the tab and returns the 16 hex digits.
            // A missing line gives an empty string, which cannot pass for a set of zeros.
            if (line.starts_with(name + ":")) {
                return line.substr(line.find_first_not_of(" \t", name.size() + 1));
            }
        }
        return {};
    }

private:
    static pid_t start(const std::string& binary, const std::string& com2, const std::string& com1,
                       const std::string& stderrPath, bool unprivileged) {
        // The child gets exactly these variables and inherits none from the test run. The
        // offscreen platform lets Qt start without a display.
        const std::vector<std::string> environment = {
            "ZENTROVA_COM2=" + com2, "ZENTROVA_COM1=" + com1, "QT_QPA_PLATFORM=offscreen",
            "PATH=/usr/bin:/bin", "HOME=/nonexistent"};
        // The pointers refer to the strings in environment, which must stay unchanged until
        // execve. The array is built before the fork because allocating memory in the child could
        // deadlock.
        std::vector<char*> envp;
        for (const std::string& entry : environment) {
            envp.push_back(const_cast<char*>(entry.c_str()));
        }
        envp.push_back(nullptr);
        char* argv[] = {const_cast<char*>(binary.c_str()), nullptr};
        // Only async-signal-safe calls between fork and exec: the unit runs a thread.
        const pid_t pid = fork();
        if (pid == 0) {
            const int err = ::open(stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(err, STDERR_FILENO);
            // The order matters: after setuid the process has no right left to change its groups.
            // Status 126 means that giving up the identity failed, 127 that execve returned.
            if (unprivileged && (setgroups(0, nullptr) != 0 || setgid(UnprivilegedGroup) != 0 ||
                                 setuid(UnprivilegedUser) != 0)) {
                _exit(126);
            }
            execve(binary.c_str(), argv, envp.data());
            _exit(127);
        }
        return pid;
    }

    ChildProcess process_;
};

// Waits, boundedly and generously (the program starts a whole GUI), for a condition.
template <class Condition>
bool eventually(Condition condition) {
    // 3000 rounds of 10 ms give at least 30 seconds. The condition is tested before the first
    // sleep, so one that already holds costs no wait.
    for (int i = 0; i < 3000; ++i) {
        if (condition()) {
            return true;
        }
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

bool sawFrame(ServedUnit& unit, const Frame& frame) {
    for (const auto& seen : unit->snapshot().frames) {
        if (seen.bytes == frame) {
            return true;
        }
    }
    return false;
}

// A file that does not exist yet reads as empty text, so this can be polled while the program is
// still starting.
std::string fileText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The far end's view of whether the device is free: not exclusive, and claimable.
void expectFree(const std::string& device) {
    // O_NOCTTY keeps the terminal from becoming the test's controlling terminal, and O_NONBLOCK
    // keeps the open from waiting for a carrier.
    const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    // Starting at -1 makes a failed ioctl fail the check below as well.
    int exclusive = -1;
    ioctl(fd, TIOCGEXCL, &exclusive);
    EXPECT_EQ(exclusive, 0);
    ::close(fd);
    platform::LinuxOs os(platform::ComDeviceAssignment{{"COM2:", device}});
    EXPECT_NE(os.claimComDevice("COM2:"), platform::InvalidHandle) << os.describeClaim("COM2:");
}

class ProgramSignal : public ::testing::TestWithParam<int> {};

TEST_P(ProgramSignal, RunsTheCloseWithoutTheSaveQuestionAndFreesTheDevice) {
    TempDir dir;
    const std::string link = dir.file("ttyLaser");
    ServedUnit unit(link);
    // Taken before the program touches the line, to compare with what it leaves behind.
    const std::string lineBefore = unit->lineSettings();
    Program program(ZENTROVA_BINARY, link, dir.file("none"), dir.file("stderr"));
    // A signal sent before the claim would find no device to free, so the test waits for the probe
    // first.
    ASSERT_TRUE(eventually([&] { return sawFrame(unit, Probe); })) << fileText(dir.file("stderr"));
    EXPECT_EQ(unit->lineSettings(), "4800 8N1");

    kill(program.pid(), GetParam());
    const std::optional<int> status = program.awaitEnd();
    // An empty status means the wait ran out, as it would if the program stopped to ask a question
    // that nobody here can answer.
    ASSERT_TRUE(status.has_value()) << "still running after the signal";
    // It ends as the signal ends a process, for whoever started it.
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == GetParam()) << *status;
    // The unit reads the terminal independently of the program, so the last frame may be recorded
    // only after the process has ended.
    ASSERT_TRUE(eventually([&] { return sawFrame(unit, Unlock); }));
    EXPECT_EQ(unit->snapshot().frames.back().bytes, Unlock);
    EXPECT_EQ(unit->lineSettings(), lineBefore);
    expectFree(link);
}

// Names the cases by the signal's short form, such as TERM for SIGTERM.
INSTANTIATE_TEST_SUITE_P(Program, ProgramSignal, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

TEST(Program, AFailedClaimSaysWhyOnStderr) {
    TempDir dir;
    Program program(ZENTROVA_BINARY, dir.file("ttyMissing"), dir.file("none"), dir.file("stderr"));
    const std::string expected = "COM2: " + dir.file("ttyMissing") + ": No such file or directory";
    EXPECT_TRUE(eventually([&] {
        return fileText(dir.file("stderr")).find(expected) != std::string::npos;
    })) << fileText(dir.file("stderr"));
    // A failed claim does not end the program, so the test has to.
    kill(program.pid(), SIGTERM);
    EXPECT_TRUE(program.awaitEnd().has_value());
}

// The capability sets of a running process, once its window is up and its unit answered.
void expectNoCapabilityOnceUp(const std::string& binary, bool unprivileged) {
    TempDir dir;
    const std::string link = dir.file("ttyLaser");
    ServedUnit unit(link);
    // Root without its capabilities may no longer open what another user owns.
    if (unprivileged) {
        giveToUnprivileged(dir.file(""));
        giveToUnprivileged(unit->terminalPath());
    }
    Program program(binary, link, dir.file("none"), dir.file("stderr"), unprivileged);
    ASSERT_TRUE(eventually([&] { return sawFrame(unit, Probe); })) << fileText(dir.file("stderr"));
    EXPECT_EQ(program.status("CapEff"), "0000000000000000");
    // The permitted set counts too, because a process may raise a permitted capability to
    // effective again at any time.
    EXPECT_EQ(program.status("CapPrm"), "0000000000000000");
    kill(program.pid(), SIGTERM);
    EXPECT_TRUE(program.awaitEnd().has_value());
}

TEST(Program, KeepsNoCapabilityOnceTheWindowIsUp) {
    // Run by root, it gives up everything root's process holds.
    expectNoCapabilityOnceUp(ZENTROVA_BINARY, false);
}

TEST(Program, AGrantedPortRightEndsBeforeTheWindow) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "granting a file capability needs root";
    }
    TempDir dir;
    // The capability goes on a copy, which leaves the built program as it was and disappears with
    // the directory.
    const std::string copy = dir.file("zentrova");
    std::filesystem::copy_file(ZENTROVA_BINARY, copy);
    const std::string grant = "setcap cap_sys_rawio+ep " + copy + " 2>/dev/null";
    if (std::system(grant.c_str()) != 0) {
        GTEST_SKIP() << "setcap is missing or this file system keeps no capabilities";
    }
    giveToUnprivileged(dir.file(""));
    // The program must run as another user here: root would hold every capability anyway, and the
    // one granted to the file would make no difference.
    expectNoCapabilityOnceUp(copy, true);
}

}  // namespace
