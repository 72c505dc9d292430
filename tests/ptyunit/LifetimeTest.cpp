/*
 * Checks what a unit leaves behind and how its run loop ends: the link that names its terminal, a
 * program that comes and goes, a hang-up, and stop requests made before run(). Since a broken unit
 * could block forever, run() goes to another thread and is waited for with a limit.
 */
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <stdexcept>

#include "sim/PtyUnit.h"
#include "tests/ptyunit/ProgramSide.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// True if run() comes back by itself within ReplyTimeout. A late run is stopped before returning,
// because the future of std::async blocks in its destructor until the task ends, and the test
// would hang instead of failing.
bool runReturnsPromptly(sim::PtyUnit& unit) {
    auto running = std::async(std::launch::async, [&] { unit.run(); });
    const bool returned = running.wait_for(ReplyTimeout) == std::future_status::ready;
    if (!returned) {
        unit.stop();
    }
    return returned;
}

TEST(PtyUnitLink, PointsAtTheTerminalAndOnlyTheUnitsOwnLinkIsRemoved) {
    TempDir dir;
    const std::string link = dir.file("com2");
    auto first = std::make_unique<sim::PtyUnit>(sim::LaserUnit::Faults{}, link);
    EXPECT_EQ(first->devicePath(), link);
    EXPECT_EQ(fs::read_symlink(link), first->terminalPath());

    // A restarted unit takes the name over while the old one still runs.
    auto second = std::make_unique<sim::PtyUnit>(sim::LaserUnit::Faults{}, link);
    EXPECT_EQ(fs::read_symlink(link), second->terminalPath());
    // The link now names the second unit's terminal, so the first unit must leave it alone when it
    // goes.
    first.reset();
    EXPECT_EQ(fs::read_symlink(link), second->terminalPath());

    second.reset();
    // symlink_status looks at the link itself. Following it would report a dangling link as absent
    // and hide a failed removal.
    EXPECT_FALSE(fs::exists(fs::symlink_status(link)));
}

TEST(PtyUnitLink, RefusesToReplaceARegularFile) {
    TempDir dir;
    const std::string path = dir.write("com2", {0x42});
    EXPECT_THROW(sim::PtyUnit(sim::LaserUnit::Faults{}, path), std::runtime_error);
    // The refusal must also leave the file's contents untouched.
    EXPECT_EQ(TempDir::read(path), std::vector<std::uint8_t>{0x42});
}

TEST(PtyUnitLifetime, ServesAProgramThatClosesAndReopensTheDevice) {
    ServedUnit served;
    for (int run = 0; run < 2; ++run) {
        ProgramSide program(served->devicePath());
        ASSERT_TRUE(program.setLine(B4800, CS8));
        program.send({0x45, 0x00, 0x00});
        EXPECT_EQ(program.reply(), std::uint8_t{0x4F}) << "run " << run;
        program.close();
        // Long enough for the unit to notice a terminal that hung up with the program's close.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

TEST(PtyUnitHangUp, TheDeviceVanishesForTheProgramAndRunReturns) {
    TempDir dir;
    ServedUnit served(dir.file("com2"));
    ProgramSide program(served->devicePath());
    ASSERT_TRUE(program.setLine(B4800, CS8));
    program.send({0x45, 0x00, 0x00});
    ASSERT_EQ(program.reply(), std::uint8_t{0x4F});

    served->hangUp();
    EXPECT_TRUE(served.waitUntilReturned());

    std::uint8_t byte = 0x45;
    // Cleared so that the value checked below can only come from this read.
    errno = 0;
    const ssize_t got = ::read(program.fd, &byte, 1);
    // End of file or a real error both count as gone. EAGAIN would mean a living terminal that
    // merely has no data yet, since the descriptor is non-blocking.
    EXPECT_TRUE(got == 0 || (got < 0 && errno != EAGAIN)) << got << " " << errno;
    EXPECT_LT(::write(program.fd, &byte, 1), 0);
    EXPECT_LT(::open(served->terminalPath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK), 0);
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir.file("com2"))));
}

TEST(PtyUnitLifetime, StopHangUpAndRunAreSafeInAnyOrder) {
    {
        sim::PtyUnit unit;
        // A stop made before run() is remembered: the run that follows returns instead of waiting
        // for a new request.
        unit.stop();
        EXPECT_TRUE(runReturnsPromptly(unit));
        unit.hangUp();
        unit.hangUp();
        EXPECT_TRUE(runReturnsPromptly(unit));
    }
    {
        sim::PtyUnit unit;
        unit.hangUp();
        EXPECT_TRUE(runReturnsPromptly(unit));
        unit.stop();
        // With the terminal hung up there are no settings to read, and the result is empty text.
        EXPECT_EQ(unit.lineSettings(), "");
    }
    // Destroyed without run(), stop() or hangUp() ever having been called.
    sim::PtyUnit neverRun;
}

}  // namespace
