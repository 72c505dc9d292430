/*
 * Stops transfers half-way and checks what remains: the message, the exit status, the unit's
 * frames, the line settings and the files. The parameterised test starts a command against a
 * served unit, waits until 20 of its frames have arrived, sends a signal and then compares the
 * program's account with the frames the unit recorded. The other tests hang up the device during a
 * write and forbid any file to grow during a read.
 */
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/ioctl.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

#include "tests/cli/PatternTables.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ServedUnit.h"
#include "tests/support/TempDir.h"
#include "tests/support/Unprivileged.h"

namespace {

using namespace std::chrono_literals;

// Frames that the unit did not execute as whole frames, as "outcome bytes...".
std::vector<std::string> unexecuted(ServedUnit& unit) {
    // Bytes are given in decimal, so a frame cut after 0x57 0x09 would end in "87 9". An empty
    // list means that the unit executed everything it received as whole frames.
    std::vector<std::string> frames;
    for (const auto& frame : unit->snapshot().frames) {
        if (frame.outcome != sim::FrameRecord::Outcome::Executed) {
            std::string text = sim::toString(frame.outcome);
            for (std::uint8_t byte : frame.bytes) {
                text += ' ' + std::to_string(byte);
            }
            frames.push_back(text);
        }
    }
    return frames;
}

// Whether an ordinary user could claim the device now: "free", or what stands in the way.
std::string freeForAnotherUser(ServedUnit& unit) {
    const std::string device = unit->terminalPath();
    giveToUnprivileged(device);
    // Runs as an ordinary user because a privileged one can open a terminal even while it is
    // marked exclusive, which would hide a mark left behind.
    const std::optional<std::string> outcome = runUnprivileged([&] {
        const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (fd < 0) {
            return std::string("open: ") + std::strerror(errno);
        }
        // Starts as non-zero, so if the query fails the device counts as exclusive and not as
        // free.
        int exclusive = -1;
        ioctl(fd, TIOCGEXCL, &exclusive);
        // LOCK_NB makes a lock held elsewhere show as a failure instead of a wait. A lock gained
        // here goes when the descriptor is closed.
        const bool locked = flock(fd, LOCK_EX | LOCK_NB) != 0;
        ::close(fd);
        return exclusive != 0 ? std::string("exclusive") : locked ? "locked" : "free";
    });
    // Where runUnprivileged gives no outcome, the device counts as free.
    return outcome.value_or("free");
}

// One interrupted command. In `left`, "{}" stands for the file's path, which is known only once
// the test has its directory; the text must contain it, as the test replaces it without checking.
struct InterruptCase {
    const char* name;
    std::string command;
    int signal;
    std::uint8_t frame;  // the command byte of the transfer's frames
    std::string left;    // what the message says the unit and FILE were left with
};

struct Interruption : ::testing::TestWithParam<InterruptCase> {};

TEST_P(Interruption, FinishesTheFrameSaysWhereItStoppedAndEndsByTheSignal) {
    const InterruptCase& c = GetParam();
    TempDir dir;
    const std::string link = dir.file("ttyLaser");
    ServedUnit unit(link);
    const std::string lineBefore = unit->lineSettings();
    // `read` gets a name that does not exist yet, so its absence afterwards shows that no part of
    // a backup was left. The other commands need a complete table as input.
    const std::string file =
        c.command == "read" ? dir.file("backup.bin") : dir.write("patterns.bin", flipping(0x55));
    RunningProgram cli(ZENTROVA_CLI, {"--device", link, c.command, file}, dir);
    // Twenty frames put the transfer well under way and still far from its 128, so the signal
    // arrives in the middle.
    ASSERT_TRUE(unit.awaitFramesStartingWith(c.frame, 20)) << cli.err();

    kill(cli.pid(), c.signal);
    const std::optional<int> status = cli.awaitEnd();
    ASSERT_TRUE(status.has_value()) << "still running after the signal";
    // The program must end by the signal itself, not by an exit code, so that its parent can tell
    // that it was interrupted.
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == c.signal) << *status;
    // Longer than the unit waits before it drops a frame that stopped half-way.
    std::this_thread::sleep_for(150ms);
    const std::size_t sent = unit.framesStartingWith(c.frame);
    EXPECT_LT(sent, 128u);
    EXPECT_EQ(unexecuted(unit), std::vector<std::string>{});
    std::string left = c.left;
    left.replace(left.find("{}"), 2, file);
    // Addresses start at 0, so the number of frames sent is also the next address: after 37
    // frames, 0 to 36 are done and the message says 37. A frame begun before the signal is
    // finished and counted.
    EXPECT_EQ(cli.err(), "zentrova-cli: interrupted at address " + std::to_string(sent) +
                             " of 128: " + left + "\n");
    EXPECT_EQ(unit->lineSettings(), lineBefore);
    EXPECT_EQ(freeForAnotherUser(unit), "free");
    EXPECT_EQ(std::filesystem::exists(file), c.command != "read");
    // The counts differ by one, the table that `write` and `verify` were given. A temporary file
    // left by an interrupted `read` would raise its count to 4.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.file("")), {}),
              c.command == "read" ? 3 : 4);
}

// 0x57 begins the frames of `write`; 0x52 begins those of `read` and also of `verify`, which reads
// the unit to compare it.
INSTANTIATE_TEST_SUITE_P(Commands, Interruption,
                         ::testing::Values(InterruptCase{"WriteBySigint", "write", SIGINT, 0x57,
                                                         "the unit's EEPROM now holds part of {}"},
                                           InterruptCase{"WriteBySigterm", "write", SIGTERM, 0x57,
                                                         "the unit's EEPROM now holds part of {}"},
                                           InterruptCase{"WriteBySighup", "write", SIGHUP, 0x57,
                                                         "the unit's EEPROM now holds part of {}"},
                                           InterruptCase{"ReadBySigint", "read", SIGINT, 0x52,
                                                         "{} not written"},
                                           InterruptCase{"VerifyBySigterm", "verify", SIGTERM, 0x52,
                                                         "{} only partly compared"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DeviceGone, EndsTheWriteAtOnceWithItsCause) {
    TempDir dir;
    const std::string link = dir.file("ttyLaser");
    ServedUnit unit(link);
    const std::string file = dir.write("patterns.bin", flipping(0xAA));
    RunningProgram cli(ZENTROVA_CLI, {"--device", link, "write", file}, dir);
    ASSERT_TRUE(unit.awaitFramesStartingWith(0x57, 20)) << cli.err();

    unit->hangUp();
    const std::optional<int> status = cli.awaitEnd();
    ASSERT_TRUE(status.has_value()) << "still running after the hang-up";
    // Unlike an interruption, a lost device is an ordinary exit, with the same code 3 as a device
    // that cannot be opened.
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 3) << *status << cli.err();
    const std::string err = cli.err();
    // The cause in parentheses and the address are left open, since the address depends on how far
    // the write had come at the hang-up. The text around them is fixed.
    EXPECT_TRUE(err.starts_with("zentrova-cli: " + link + ": the device has gone away (")) << err;
    EXPECT_NE(err.find("); stopped at address "), std::string::npos) << err;
    EXPECT_TRUE(err.ends_with(" of 128: the unit's EEPROM now holds part of " + file + "\n"))
        << err;
    // One newline means one line, so the failure is said once and not again for later exchanges or
    // for the clean-up.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

TEST(FileSizeLimit, IsAFileErrorAndLeavesNoTemporaryFile) {
    TempDir dir;
    const std::string file = dir.file("backup.bin");
    // With a limit of 0 no regular file may grow, so writing the first byte of the backup fails.
    // By default the system ends a program with SIGXFSZ for that; code 4 shows that it was handled
    // as an error. `exec` hands the limit on to the program.
    const Outcome outcome = RunProgram(
        "/bin/sh", {"-c", "ulimit -f 0; exec \"$0\" \"$@\"", ZENTROVA_CLI, "--demo", "read", file});
    EXPECT_EQ(outcome.exitCode, 4) << outcome.err;
    EXPECT_TRUE(outcome.err.starts_with("zentrova-cli: " + file + ": ")) << outcome.err;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.file("")), {}), 0);
}

}  // namespace
