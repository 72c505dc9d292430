/*
 * Exercises LinuxOs on the real kernel, mostly by claiming serial devices, with pseudo-terminals
 * in place of serial lines. ClaimCases pairs kinds of path with the outcome a claim must give. The
 * Claim test runs each row in child processes, first as an unprivileged user and then as the
 * test's own user, and compares the text the child sends back. ClaimScene holds the devices and
 * the competing claim that must outlast those children. The other tests cover a killed run,
 * exclusive flags, restored terminal settings, the port list, file copies and sleeping.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "device/ComPorts.h"
#include "link/PortList.h"
#include "link/Uart.h"
#include "platform/os/LinuxOs.h"
#include "platform/portio/SerialDriverBackend.h"
#include "platform/portio/TSmallPort.h"
#include "tests/support/PseudoTerminal.h"
#include "tests/support/TempDir.h"
#include "tests/support/Unprivileged.h"

namespace {

using platform::InvalidHandle;

TEST(LinuxOs, IsNoWindowsAndHasNoSystemDirectory) {
    platform::LinuxOs os;
    // Windows reports 1 for its 9x line and 2 for its NT line, so code that tests for either must
    // find neither here.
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
    // Descriptors 0 to 2 are the standard streams; a handle must not coincide with one of them.
    EXPECT_GT(first, 2u);
    EXPECT_EQ(os.claimComDevice("COM2:"), InvalidHandle);

    // A second copy of the program opens the device anew and meets the lock.
    platform::LinuxOs other(platform::ComDeviceAssignment{{"COM2:", com2.path()}});
    EXPECT_EQ(other.claimComDevice("COM2:"), InvalidHandle);

    // The release has to drop the lock at once, because the other object claims the same device on
    // the next line.
    EXPECT_TRUE(os.releaseComDevice(first));
    const platform::Handle again = other.claimComDevice("COM2:");
    EXPECT_NE(again, InvalidHandle);
    EXPECT_TRUE(other.releaseComDevice(again));
}

TEST(LinuxOs, ClaimOfAMissingOrUnassignedDeviceFails) {
    platform::LinuxOs os(platform::ComDeviceAssignment{{"COM1:", "/dev/zentrova-no-such-device"}});
    EXPECT_EQ(os.claimComDevice("COM1:"), InvalidHandle);
    // A failed claim returns only InvalidHandle; its cause is asked for afterwards by COM name, so
    // each name keeps an explanation of its own.
    EXPECT_EQ(os.describeClaim("COM1:"), "/dev/zentrova-no-such-device: No such file or directory");
    EXPECT_EQ(os.claimComDevice("COM2:"), InvalidHandle);
    EXPECT_EQ(os.describeClaim("COM2:"), "COM2: no device stands for it");
}

// Searching resumes behind the inserted text, so a replacement that contains the searched text
// cannot loop for ever. An empty search text would match everywhere and is therefore left alone;
// the Vanished row, whose prepared path is empty, relies on that.
void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (auto at = text.find(from); !from.empty() && at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

// "claimed PATH" or "refused CAUSE" for one claim of COM2 in a LinuxOs of its own, as a second
// run of the program would make it.
std::string claimOnce(const std::string& path) {
    platform::LinuxOs os(platform::ComDeviceAssignment{{"COM2:", path}});
    const bool claimed = os.claimComDevice("COM2:") != InvalidHandle;
    // The description is the bare path after a success and the path with a cause after a failure,
    // so one string carries the whole outcome out of a child process.
    return (claimed ? "claimed " : "refused ") + os.describeClaim("COM2:");
}

// What a claim case needs from the test's own process: the devices, and who else holds them.
struct ClaimScene {
    TempDir dir;
    PseudoTerminal terminal;
    PseudoTerminal other;
    // Descriptors opened by terminalPath, closed when the scene ends.
    std::vector<int> heldOpen;
    // Set only by HeldByAnotherProcess: a claim made in the test's own process that lasts as long
    // as the scene.
    std::unique_ptr<platform::LinuxOs> holder;

    // The empty name stands for the folder itself. It is handed over so that a child without
    // privileges meets the file's own obstacle and not a closed folder.
    ClaimScene() { giveToUnprivileged(dir.file("")); }
    ~ClaimScene() {
        for (int fd : heldOpen) {
            ::close(fd);
        }
    }
    // The terminal, handed to the unprivileged user and held open by the test as the unit's
    // end of a line keeps it open: what one claim leaves on the terminal, the next one meets.
    std::string terminalPath(PseudoTerminal& which) {
        giveToUnprivileged(which.path());
        // O_NOCTTY keeps the terminal from becoming the test's controlling terminal, which is a
        // cause of refusal in its own right. O_NONBLOCK keeps the open from waiting for a carrier.
        heldOpen.push_back(::open(which.path().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK));
        return which.path();
    }
};

struct ClaimCase {
    const char* name;
    std::function<std::string(ClaimScene&)> prepare;  // the path to claim
    // Claims in a child process; the default is claimOnce.
    std::function<std::string(const std::string& path)> claim;
    const char* expected;  // {} stands for the path
    // A device of the machine: the case is skipped where the machine has none.
    bool machinesDevice = false;
};

// GoogleTest picks up this overload by its name and shows the row's name in messages instead of
// the raw bytes of the struct.
void PrintTo(const ClaimCase& c, std::ostream* out) {
    *out << c.name;
}

// Contents of the file in the RegularFile row. The test reads them back after both claims to show
// that a refused claim changed nothing in it.
const std::vector<std::uint8_t> PatternBytes(128, 0x5A);

// Each row gives its name, the preparation in the test's process, the claim in the child, the
// expected text and, for some devices, the mark that a machine may lack them. An empty pair of
// braces in the third place is an empty function and selects claimOnce.
const ClaimCase ClaimCases[] = {
    {"Missing",
     [](ClaimScene& s) { return s.dir.file("ttyNone"); },
     {},
     "refused {}: No such file or directory"},
    {"RegularFile",
     [](ClaimScene& s) { return s.dir.write("pattern.bin", PatternBytes); },
     {},
     "refused {}: not a serial device"},
    {"Fifo",
     [](ClaimScene& s) {
         mkfifo(s.dir.file("fifo").c_str(), 0666);
         return s.dir.file("fifo");
     },
     {},
     "refused {}: not a serial device"},
    {"DevNull",
     [](ClaimScene&) { return std::string("/dev/null"); },
     {},
     "refused {}: not a serial device"},
    {"Console",
     [](ClaimScene&) { return std::string("/dev/console"); },
     {},
     "refused {}: not a serial device",
     true},
    {"VirtualConsole",
     [](ClaimScene&) { return std::string("/dev/tty0"); },
     {},
     "refused {}: not a serial device",
     true},
    {"PseudoTerminalMultiplexer",
     [](ClaimScene&) { return std::string("/dev/ptmx"); },
     {},
     "refused {}: not a serial device",
     true},
    {"DevTty",
     [](ClaimScene&) { return std::string("/dev/tty"); },
     {},
     "refused {}: the program's own terminal"},
    {"OwnControllingTerminal", [](ClaimScene& s) { return s.terminalPath(s.terminal); },
     [](const std::string& path) {
         // Only a session leader without a controlling terminal gains one by opening it, and
         // setsid puts the child in that position.
         setsid();
         // Opened without O_NOCTTY by a session leader, the terminal becomes its terminal.
         const int fd = ::open(path.c_str(), O_RDWR);
         std::string outcome = claimOnce(path);
         ::close(fd);
         return outcome;
     },
     "refused {}: the program's own terminal"},
    {"PseudoTerminalAgainAndAgain", [](ClaimScene& s) { return s.terminalPath(s.terminal); },
     [](const std::string& path) {
         // Two runs in a row, then COM2 -> COM1 -> COM2 within one run.
         const std::string first = claimOnce(path);
         // A lock or flag that the first run left on the terminal would make this second outcome
         // differ from the first.
         const std::string second = claimOnce(path);
         if (first != second) {
             return first + " then " + second;
         }
         platform::LinuxOs os(
             platform::ComDeviceAssignment{{"COM1:", "/dev/null"}, {"COM2:", path}});
         std::string outcome;
         for (const char* name : {"COM2:", "COM1:", "COM2:"}) {
             const platform::Handle handle = os.claimComDevice(name);
             outcome += std::string(name) + (handle != InvalidHandle ? "claimed " : "refused ");
             // For COM1 this passes InvalidHandle, which releaseComDevice answers with false, so
             // the loop needs no branch for the refused claim.
             os.releaseComDevice(handle);
         }
         // If the three claims went as planned, the row is judged by the text of the first run.
         // Otherwise the trace itself is returned, and the failed comparison shows at which step
         // the sequence broke.
         return outcome == "COM2:claimed COM1:refused COM2:claimed " ? first : outcome;
     },
     "claimed {}"},
    {"HeldByAnotherProcess",
     [](ClaimScene& s) {
         const std::string path = s.terminalPath(s.terminal);
         // The child inherits this object through fork but claims through a LinuxOs of its own,
         // which opens the device anew and so runs into the lock held here.
         s.holder =
             std::make_unique<platform::LinuxOs>(platform::ComDeviceAssignment{{"COM2:", path}});
         s.holder->claimComDevice("COM2:");
         return path;
     },
     {},
     "refused {}: Device or resource busy: held by another program"},
    {"HeldByThisProcessesOtherPort", [](ClaimScene& s) { return s.terminalPath(s.terminal); },
     [](const std::string& path) {
         platform::LinuxOs os(platform::ComDeviceAssignment{{"COM1:", path}, {"COM2:", path}});
         // Both names stand for one path. The second claim must be recognised as a clash inside
         // the program and name COM2, instead of blaming another program as the row above does.
         os.claimComDevice("COM2:");
         const bool claimed = os.claimComDevice("COM1:") != InvalidHandle;
         return (claimed ? "claimed " : "refused ") + os.describeClaim("COM1:");
     },
     "refused {}: already claimed as COM2"},
    {"Vanished", [](ClaimScene&) { return std::string(); },
     [](const std::string&) {
         // The child's own terminal: no other process holds its far end.
         PseudoTerminal unit;
         platform::LinuxOs os(platform::ComDeviceAssignment{{"COM2:", unit.path()}});
         platform::TSmallPort port(std::make_unique<platform::SerialDriverBackend>(os));
         port.Open();
         std::string lost;
         os.onClaimLost([&](const std::string& name) { lost = name; });
         const platform::Handle handle = os.claimComDevice("COM2:");
         unit.hangUp();
         // After the hang-up this write is the program's first use of the device. By the time it
         // returns, the callback must have run and the claim must be gone.
         port.writeByte(device::Com2Base, 0x45);
         std::string outcome = os.describeClaim("COM2:") + ", lost " + lost;
         // A lost claim may leave neither a descriptor nor a handle that can still be released.
         // The release is tried only once the descriptor is known to be negative.
         if (os.claimedDevice("COM2:").descriptor >= 0 || os.releaseComDevice(handle)) {
             outcome += ", still held";
         }
         // The terminal's node disappears together with its far end, so a new claim fails for a
         // missing file and no longer for an input/output error.
         outcome += ", then " + claimOnce(unit.path());
         // The test itself replaces only the prepared path, which is empty in this row, so the
         // placeholder has to be put in here.
         replaceAll(outcome, unit.path(), "{}");
         return outcome;
     },
     "{}: the device has gone away (Input/output error), lost COM2:, then refused {}: No such "
     "file or directory"},
};

class Claim : public ::testing::TestWithParam<ClaimCase> {};

// Root opens what users may not and ignores TIOCEXCL: its claims must fail where theirs fail.
TEST_P(Claim, ForAnOrdinaryUserAndForRootOnlyAFreeSerialLineIsClaimedAndAFailureSaysWhy) {
    ClaimScene scene;
    const std::string path = GetParam().prepare(scene);
    if (GetParam().machinesDevice && !std::filesystem::exists(path)) {
        GTEST_SKIP() << path << " does not exist on this machine";
    }
    const auto claim = GetParam().claim ? GetParam().claim : claimOnce;
    // Both passes share one scene, so the second one also meets whatever the first left on the
    // device.
    for (const bool unprivileged : {true, false}) {
        std::optional<std::string> outcome = runInChild(
            [&] {
                std::string text = claim(path);
                // Terminal and folder paths change from run to run; with the placeholder the text
                // can be compared with the fixed expectation.
                replaceAll(text, path, "{}");
                return text;
            },
            unprivileged);
        // No value means that the child could not take on the requested user, which says nothing
        // about the claim, so the case is skipped and not failed.
        if (!outcome) {
            GTEST_SKIP() << "this machine does not let a test process become user "
                         << UnprivilegedUser;
        }
        EXPECT_EQ(*outcome, GetParam().expected)
            << (unprivileged ? "as user " + std::to_string(UnprivilegedUser)
                             : "as the test's own user");
    }
    if (std::string(GetParam().name) == "RegularFile") {
        EXPECT_EQ(TempDir::read(path), PatternBytes);
    }
}

// A run killed while it holds a pseudo-terminal whose far end stays open, as a simulated unit's
// does: whatever the kernel keeps on the terminal meets the next run.
TEST(LinuxOs, AKilledRunLocksNoUserOut) {
    ClaimScene scene;
    const std::string path = scene.terminalPath(scene.terminal);
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    const pid_t run = fork();
    if (run == 0) {
        ::close(report[0]);
        // Held until the end: the claim is never released.
        std::optional<platform::LinuxOs> os;
        // One byte reports how the child fared: 's' if it could not change its user, otherwise 'y'
        // or 'n' for the claim.
        char claimed = 's';
        if (becomeUnprivileged()) {
            os.emplace(platform::ComDeviceAssignment{{"COM2:", path}});
            claimed = os->claimComDevice("COM2:") != InvalidHandle ? 'y' : 'n';
        }
        [[maybe_unused]] const ssize_t written = ::write(report[1], &claimed, 1);
        // The child must never leave this block: it would carry on with the tests as a second
        // process, and the destruction of os could end the claim in an orderly way.
        for (;;) {
            pause();
        }
    }
    ::close(report[1]);
    char claimed = 0;
    // Waits for the report, so the kill cannot come before the claim. The parent has closed its
    // own write end; if the child dies early, the read therefore returns 0 instead of waiting for
    // ever.
    const ssize_t got = ::read(report[0], &claimed, 1);
    ::close(report[0]);
    kill(run, SIGKILL);
    int status = 0;
    waitpid(run, &status, 0);
    // Evaluated only after the kill and the waitpid, so that neither a skip nor a failed assertion
    // leaves a paused child behind.
    if (claimed == 's') {
        GTEST_SKIP() << "this machine does not let a test process become user " << UnprivilegedUser;
    }
    ASSERT_EQ(got, 1);
    ASSERT_EQ(claimed, 'y') << "the first run could not claim " << path;
    // Death by SIGKILL means that no destructor ran in the child: what was cleaned up, the kernel
    // cleaned up.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

    for (const bool unprivileged : {true, false}) {
        const std::optional<std::string> next = runInChild(
            [&] {
                std::string text = claimOnce(path);
                replaceAll(text, path, "{}");
                return text;
            },
            unprivileged);
        // A missing result is a failure here and not a skip, because the first run has already
        // shown that the change of user works.
        EXPECT_EQ(next.value_or("no child"), "claimed {}")
            << (unprivileged ? "as user " + std::to_string(UnprivilegedUser)
                             : "as the test's own user");
    }
}

// Another program's exclusive flag (a terminal program's TIOCEXCL), on a device that root opens
// all the same.
TEST(LinuxOs, AClaimNeitherTakesNorLiftsAnotherProgramsExclusiveFlag) {
    PseudoTerminal com2;
    // Plays the other program. It is opened before the flag is set, so it can go on setting,
    // reading and clearing the flag whatever happens to later opens.
    const int other = ::open(com2.path().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(other, 0);
    const auto exclusive = [&] {
        // Starting from -1 makes a failed ioctl differ from both real answers, 0 and 1.
        int flag = -1;
        ioctl(other, TIOCGEXCL, &flag);
        return flag;
    };
    platform::LinuxOs os(platform::ComDeviceAssignment{{"COM2:", com2.path()}});

    ASSERT_EQ(ioctl(other, TIOCEXCL), 0);
    // For an ordinary user the open already fails with EBUSY; for root it succeeds, and the claim
    // must still be refused because of the flag, with the same message.
    EXPECT_EQ(os.claimComDevice("COM2:"), InvalidHandle);
    EXPECT_EQ(os.describeClaim("COM2:"),
              com2.path() + ": Device or resource busy: held by another program");
    EXPECT_EQ(exclusive(), 1);

    // Set while the program holds the device, the flag is still the other program's after it.
    ASSERT_EQ(ioctl(other, TIOCNXCL), 0);
    const platform::Handle handle = os.claimComDevice("COM2:");
    ASSERT_NE(handle, InvalidHandle);
    ASSERT_EQ(ioctl(other, TIOCEXCL), 0);
    EXPECT_TRUE(os.releaseComDevice(handle));
    EXPECT_EQ(exclusive(), 1);
    ::close(other);
}

// GoogleTest accepts only letters, digits and underscores in these names, so the rows' names must
// keep to them and be unique.
INSTANTIATE_TEST_SUITE_P(LinuxOs, Claim, ::testing::ValuesIn(ClaimCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LinuxOs, ReleaseGivesTheTerminalBackAsItWasFound) {
    PseudoTerminal com2;
    // Opened before the claim and closed after the release, this descriptor sees the terminal's
    // settings independently of the one LinuxOs uses.
    const int watcher = ::open(com2.path().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    termios before{};
    tcgetattr(watcher, &before);
    const auto exclusive = [&] {
        int flag = -1;
        ioctl(watcher, TIOCGEXCL, &flag);
        return flag;
    };

    platform::LinuxOs os(platform::ComDeviceAssignment{{"COM2:", com2.path()}});
    platform::TSmallPort port(std::make_unique<platform::SerialDriverBackend>(os));
    port.Open();
    const platform::Handle handle = os.claimComDevice("COM2:");
    ASSERT_NE(handle, InvalidHandle);
    // The flock alone holds a pseudo-terminal: its exclusive flag would outlive a killed run.
    EXPECT_EQ(exclusive(), 0);
    devlink::InitUart(port, device::Com2Base);
    termios during{};
    tcgetattr(watcher, &during);
    // Proves that InitUart really changed the terminal; without a change the comparison after the
    // release would pass for nothing.
    ASSERT_EQ(cfgetospeed(&during), speed_t(B4800));

    EXPECT_TRUE(os.releaseComDevice(handle));
    EXPECT_EQ(exclusive(), 0);
    termios after{};
    tcgetattr(watcher, &after);
    EXPECT_EQ(cfgetospeed(&after), cfgetospeed(&before));
    EXPECT_EQ(after.c_cflag, before.c_cflag);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    ::close(watcher);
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
            // _exit skips the exit handlers the child inherited from the test program. The kernel
            // then closes what the child had opened, so its claim ends with it.
            _exit(second.claimComDevice("COM2:") == platform::InvalidHandle ? 1 : 0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        // Only a normal exit with status 0 counts as a claim; a child that crashed is reported as
        // one that got nothing.
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    };
    EXPECT_FALSE(claimInChild());
    EXPECT_TRUE(os.releaseComDevice(held));
    EXPECT_TRUE(claimInChild());
}

TEST(LinuxOs, AChosenListedDeviceIsClaimedAsCom1) {
    PseudoTerminal com2;
    PseudoTerminal adapter;
    TempDir dir;
    // The function given second supplies the devices to list. COM1's assigned path is never
    // created, so COM1 can be claimed only after another device has been chosen for it.
    platform::LinuxOs os(
        platform::ComDeviceAssignment{{"COM1:", dir.file("ttyS0")}, {"COM2:", com2.path()}}, [&] {
            return std::vector<std::string>{adapter.path(), com2.path()};
        });
    std::vector<std::string> entries;
    devlink::FillPortList(os, entries);
    // A device that stands for a COM name is listed under that name, another one by the last part
    // of its path: /dev/pts/7 would appear as "7".
    const std::string adapterName = adapter.path().substr(adapter.path().rfind('/') + 1);
    ASSERT_EQ(entries, (std::vector<std::string>{adapterName, "COM2"}));

    os.assignComDevice("COM1:", adapterName);
    const platform::Handle handle = os.claimComDevice("COM1:");
    EXPECT_NE(handle, InvalidHandle);
    EXPECT_EQ(os.describeClaim("COM1:"), adapter.path());
    os.releaseComDevice(handle);
    // Another COM name's device, and a name the list does not hold, give COM1 its own back.
    for (const char* portName : {"COM2", "CO"}) {
        os.assignComDevice("COM1:", portName);
        EXPECT_EQ(os.claimComDevice("COM1:"), InvalidHandle) << portName;
        // The message about the missing ttyS0 shows which path COM1 stands for again; the adapter
        // could have been claimed.
        EXPECT_EQ(os.describeClaim("COM1:"), dir.file("ttyS0") + ": No such file or directory");
    }
}

TEST(LinuxOs, ReleasingNothingFailsHarmlessly) {
    platform::LinuxOs os;
    EXPECT_FALSE(os.releaseComDevice(0));
    EXPECT_FALSE(os.releaseComDevice(InvalidHandle));
}

TEST(LinuxOs, CopyReplacesAnExistingTarget) {
    TempDir dir;
    std::ofstream(dir.file("source")) << "new";
    // The old target is longer than the source, so a copy that did not cut it off would leave "new
    // contents". Both streams are temporaries and have written their text by the end of their
    // statements.
    std::ofstream(dir.file("target")) << "old contents";
    platform::LinuxOs os;
    EXPECT_TRUE(os.copyFile(dir.file("source"), dir.file("target")));
    std::ifstream target(dir.file("target"));
    std::string text;
    std::getline(target, text);
    EXPECT_EQ(text, "new");
    EXPECT_FALSE(os.copyFile(dir.file("missing"), dir.file("target")));
}

TEST(LinuxOs, SleepIsNeverShorterThanAsked) {
    platform::LinuxOs os;
    // Only the lower bound is checked, since a busy machine may stretch a sleep by any amount. The
    // steady clock does not jump when the system time is set.
    for (unsigned ms : {0u, 1u, 5u, 10u}) {
        const auto start = std::chrono::steady_clock::now();
        os.Sleep(ms);
        EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(ms)) << ms;
    }
}

}  // namespace
