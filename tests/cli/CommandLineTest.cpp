/*
 * Runs the zentrova-cli program as a user would and checks its exit status, its output and the
 * wording of its errors. Every run is a new process started through RunProgram, so nothing carries
 * over from one case to the next except files and locks that the test itself sets up. No real unit
 * is needed: the tests use the demo unit, paths that do not exist, or a pseudo-terminal. Cases
 * that differ only in arguments and message are rows of a table, checked by one loop.
 */
#include <gtest/gtest.h>
#include <sys/file.h>

#include "tests/support/ChildProcess.h"
#include "tests/support/PseudoTerminal.h"
#include "tests/support/TempDir.h"

namespace {

// Each byte holds its own index, so a value printed in the wrong place shows which byte it was.
// Past 255 the values would start again at 0; the sizes used here stay below that.
std::vector<std::uint8_t> counting(std::size_t size) {
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<std::uint8_t>(i);
    }
    return bytes;
}

TEST(CommandLine, BadLinesExitWithUsageAndSayWhy) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    for (const Case& c : {
             Case{{}, "no command given"},
             Case{{"--demo", "fly"}, "unknown command 'fly'"},
             Case{{"--demo", "--fast", "probe"}, "unknown option '--fast'"},
             Case{{"--device"}, "--device needs a value"},
             Case{{"--demo", "--device", "/dev/ttyUSB0", "probe"}, "give one of --device"},
             Case{{"--port", "COM3", "probe"}, "--port takes COM1 or COM2, not 'COM3'"},
             Case{{"probe"}, "give the line: --device PATH"},
             Case{{"--demo", "read"}, "read takes 1 argument"},
             Case{{"--demo", "speed", "M1"}, "speed takes 2 arguments"},
             Case{{"--demo", "speed", "M3", "10"}, "the motor is M1 or M2, not 'M3'"},
             Case{{"--demo", "speed", "M1", "100"}, "a speed is 0 to 99, not '100'"},
             Case{{"--demo", "speed", "M2", "-1"}, "a speed is 0 to 99, not '-1'"},
             Case{{"--demo", "speed", "M2", "5x"}, "a speed is 0 to 99, not '5x'"},
         }) {
        const Outcome outcome = RunProgram(ZENTROVA_CLI, c.args);
        EXPECT_EQ(outcome.exitCode, 2) << c.message;
        // Only the start of the message is compared, as some rows give just its beginning.
        EXPECT_NE(outcome.err.find("zentrova-cli: " + c.message), std::string::npos) << outcome.err;
        // The first newline must also be the last character. An empty stderr would pass this line,
        // since find gives npos and 0 - 1 wraps to the same value; the check above rules that out.
        EXPECT_EQ(outcome.err.find('\n'), outcome.err.size() - 1) << "one line: " << outcome.err;
        EXPECT_EQ(outcome.out, "");
    }
}

TEST(CommandLine, HelpListsEveryCommandAndExitStatus) {
    const Outcome outcome = RunProgram(ZENTROVA_CLI, {"--help"});
    EXPECT_EQ(outcome.exitCode, 0);
    // Fragments rather than the whole text, so the help can be reworded around them. Spaces inside
    // a fragment count, as in the two after an exit status.
    for (const char* text : {"probe",
                             "read FILE",
                             "write FILE",
                             "verify FILE",
                             "speed M1|M2 VALUE",
                             "stop",
                             "lock, unlock",
                             "show FILE",
                             "-d, --device PATH",
                             "--port COM1|COM2",
                             "--demo",
                             "-q, --quiet",
                             "-v, --verbose",
                             "-vv",
                             "--log FILE",
                             "FILE \"-\"",
                             "zentrova-cli -d /dev/ttyUSB0 stop",
                             "ZENTROVA_TRACE",
                             "0  done",
                             "1  the unit",
                             "2  a bad command line",
                             "3  the device",
                             "4  a pattern file"}) {
        EXPECT_NE(outcome.out.find(text), std::string::npos) << text;
    }
    EXPECT_EQ(RunProgram(ZENTROVA_CLI, {"--version"}).out, "zentrova-cli 2.5beta1\n");
}

TEST(CommandLine, ShowPrintsTheGridsRows) {
    TempDir dir;
    const Outcome outcome =
        RunProgram(ZENTROVA_CLI, {"show", dir.write("table.bin", counting(128))});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    std::string expected;
    // A row shows its number, the byte at that index and the byte 64 further on: row 5 is " 5", "
    // 5" and " 69", parted by tabs.
    for (int row = 0; row < 64; ++row) {
        expected += " " + std::to_string(row) + "\t " + std::to_string(row) + "\t " +
                    std::to_string(64 + row) + "\n";
    }
    EXPECT_EQ(outcome.out, expected);
}

TEST(CommandLine, FilesThatAreNotWholePatternFilesAreRefusedBeforeTheLine) {
    TempDir dir;
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const std::string missing = dir.file("missing.bin");
    const std::string shortFile = dir.write("short.bin", counting(10));
    // One byte over is the smallest excess, and its message gives no size, only that there are
    // more than 128 bytes.
    const std::string longFile = dir.write("long.bin", counting(129));
    for (const Case& c : {
             Case{{"show", missing}, missing + ": File not found"},
             Case{{"show", shortFile},
                  shortFile + ": not a pattern file (10 bytes, not 128 bytes)"},
             Case{{"show", longFile}, longFile + ": not a pattern file (more than 128 bytes)"},
             // Would otherwise write zeros where the file ends.
             Case{{"--device", "/nonexistent", "write", shortFile},
                  shortFile + ": not a pattern file (10 bytes, not 128 bytes)"},
             Case{{"--device", "/nonexistent", "verify", missing}, missing + ": File not found"},
         }) {
        const Outcome outcome = RunProgram(ZENTROVA_CLI, c.args);
        // The rows with a device name one that cannot be opened, which alone would end with 3.
        // Getting 4 shows that the file was checked first.
        EXPECT_EQ(outcome.exitCode, 4) << c.message;
        // Equality, unlike in the bad command lines above: nothing may follow the message.
        EXPECT_EQ(outcome.err, "zentrova-cli: " + c.message + "\n");
    }
}

TEST(CommandLine, ADeviceThatCannotBeClaimedIsNamedWithTheReason) {
    PseudoTerminal terminal;
    // O_NOCTTY keeps the terminal from becoming the test's controlling one. The descriptor stays
    // open until the loop is over, as closing it would give up the lock.
    const int held = ::open(terminal.path().c_str(), O_RDWR | O_NOCTTY);
    // A flock lock belongs to one opening of the file, so the program, which opens the path anew,
    // meets it as another holder's. Without the lock the second case would have nothing to run
    // into, hence the ASSERT.
    ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
    struct Case {
        std::string device;
        std::string reason;
    };
    // The first device fails because it is not there, the second because it is taken; both end
    // with 3 and differ only in the reason.
    for (const Case& c :
         {Case{"/nonexistent/ttyUSB0", "No such file or directory"},
          Case{terminal.path(), "Device or resource busy: held by another program"}}) {
        const Outcome outcome = RunProgram(ZENTROVA_CLI, {"--device", c.device, "probe"});
        EXPECT_EQ(outcome.exitCode, 3);
        // The same cause as the window's status panel gives.
        EXPECT_EQ(outcome.err, "zentrova-cli: " + c.device + ": " + c.reason + "\n");
    }
    ::close(held);
}

TEST(CommandLine, DemoUnitAnswersTheProbe) {
    const Outcome outcome = RunProgram(ZENTROVA_CLI, {"--demo", "probe"});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(outcome.out, "the unit answers on demo unit\n");
    EXPECT_EQ(outcome.err, "");

    // The answer is the command's result, so -q must leave it on stdout unchanged.
    const Outcome quiet = RunProgram(ZENTROVA_CLI, {"--demo", "-q", "probe"});
    EXPECT_EQ(quiet.exitCode, 0);
    EXPECT_EQ(quiet.out, "the unit answers on demo unit\n");
}

}  // namespace
