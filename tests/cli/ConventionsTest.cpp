/*
 * Runs the command-line program as a child process and compares its exit code, standard output and
 * standard error with what its options promise. The codes expected here are 0 for success, 2 for a
 * usage error, 3 for a device that cannot be opened and 4 for input that is no pattern file. Apart
 * from the runs that name a missing device or are refused for their options, the commands work on
 * the demo unit, so no hardware is needed. One helper splits text into lines and another feeds a
 * file to standard input; the verbose output and the line log are parsed back into events before
 * they are compared.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "tests/cli/PatternTables.h"
#include "tests/cli/SecondAsks.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ExchangeLogLines.h"
#include "tests/support/TempDir.h"
#include "tests/support/Traces.h"

namespace {

// Newlines are dropped, and one at the very end adds no empty last line: "a\nb\n" gives two
// entries, and empty text gives none.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        result.push_back(line);
    }
    return result;
}

// zentrova-cli with standard input from `input`.
Outcome withInput(const std::string& input, const std::vector<std::string>& args) {
    // With `sh -c`, the first argument after the script becomes $0 and the rest "$@", so the
    // program's path runs with `args` unchanged. The file name travels in the environment, which
    // spares quoting it inside the script. Because of `exec` the program replaces the shell, and
    // the outcome is its own.
    std::vector<std::string> shell{"-c", "exec \"$0\" \"$@\" < \"$INPUT\"", ZENTROVA_CLI};
    shell.insert(shell.end(), args.begin(), args.end());
    return RunProgram("/bin/sh", shell, {{"INPUT", input}});
}

TEST(Conventions, OptionsComeAnywhereInEitherForm) {
    const std::string probed = "the unit answers on demo unit\n";
    // A bare "--" ends the options, so the last case also shows that what follows it is still
    // taken as the command. The third case gives the same switch twice, in its short and long
    // form.
    for (const std::vector<std::string>& args : {
             std::vector<std::string>{"probe", "--demo"},
             {"probe", "-q", "--demo"},
             {"-q", "probe", "--demo", "--quiet"},
             {"--demo", "--", "probe"},
         }) {
        const Outcome outcome = RunProgram(ZENTROVA_CLI, args);
        EXPECT_EQ(outcome.exitCode, 0) << args[0] << outcome.err;
        // -q silences progress, never the result.
        EXPECT_EQ(outcome.out, probed);
    }
    // The device does not exist, so the error has to repeat its name. That shows that each
    // spelling delivered the same value, including the cluster "-qd", where the value belongs to
    // the last letter.
    const std::string device = "/nonexistent/ttyUSB0";
    for (const std::vector<std::string>& args : {
             std::vector<std::string>{"--device=" + device, "probe"},
             {"--device", device, "probe"},
             {"-d", device, "probe"},
             {"-d" + device, "probe"},
             {"probe", "-qd", device},
             {"probe", "--device=" + device},
         }) {
        const Outcome outcome = RunProgram(ZENTROVA_CLI, args);
        EXPECT_EQ(outcome.exitCode, 3) << args[0];
        EXPECT_EQ(outcome.err, "zentrova-cli: " + device + ": No such file or directory\n");
    }
    struct Bad {
        std::vector<std::string> args;
        std::string message;
    };
    // The message is compared as a prefix, since more text may follow it. The fourth case puts the
    // option that needs a value last, so that nothing is left to serve as one.
    for (const Bad& c : {
             Bad{{"--demo=yes", "probe"}, "--demo takes no value"},
             Bad{{"--demo", "-x", "probe"}, "unknown option '-x'"},
             Bad{{"probe", "-d"}, "-d needs a value"},
             Bad{{"--demo", "probe", "--log"}, "--log needs a value"},
             Bad{{"--port=COM3", "probe"}, "--port takes COM1 or COM2, not 'COM3'"},
             Bad{{"-d", "/dev/ttyUSB0", "--demo", "probe"}, "give one of --device"},
         }) {
        const Outcome outcome = RunProgram(ZENTROVA_CLI, c.args);
        EXPECT_EQ(outcome.exitCode, 2) << c.message;
        EXPECT_TRUE(outcome.err.starts_with("zentrova-cli: " + c.message)) << outcome.err;
    }
}

TEST(Conventions, VerboseSaysEachExchangeInWordsAndTwiceAlsoEveryPortAccess) {
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> said;
    };
    // `stop` has no exchange of its own name: it is said as speed 50 for M1 and then for M2. The
    // whole list is compared, so an extra or reordered line fails too.
    for (const Case& c : {
             Case{{"speed", "M1", "30"}, {"probe: O", "speed M1 30"}},
             Case{{"stop"}, {"probe: O", "speed M1 50", "speed M2 50"}},
             Case{{"lock"}, {"probe: O", "lock"}},
             Case{{"unlock"}, {"probe: O", "unlock"}},
         }) {
        std::vector<std::string> args{"--demo", "-v"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Outcome outcome = RunProgram(ZENTROVA_CLI, args);
        EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
        EXPECT_EQ(lines(outcome.err), c.said) << c.args[0];
    }

    const Outcome read = RunProgram(ZENTROVA_CLI, {"read", "-", "--demo", "--verbose"});
    EXPECT_EQ(read.exitCode, 0) << read.err;
    const std::vector<std::string> said = lines(read.err);
    // One line for the probe, one for each of the 128 addresses and one after them. This is
    // asserted because the loop below indexes into the list.
    ASSERT_EQ(said.size(), 1u + 128u + 1u);
    const Bytes table = demoTable();
    // These are the first and last address of each half, and one pattern from both: address 36 is
    // pattern 36 of M1, and address 100 is pattern 100 % 64 = 36 of M2. Entry 0 is the probe,
    // hence the 1 added to the address.
    for (const std::size_t address : {0u, 36u, 63u, 64u, 100u, 127u}) {
        char expected[64];
        std::snprintf(expected, sizeof expected, "read %zu (pattern %zu M%d): 0x%02X", address,
                      address % 64, address < 64 ? 1 : 2, unsigned{table[address]});
        EXPECT_EQ(said[1 + address], expected);
    }

    const Outcome registers = RunProgram(ZENTROVA_CLI, {"-vv", "--demo", "lock"});
    EXPECT_EQ(registers.exitCode, 0) << registers.err;
    std::string events;
    std::vector<std::string> words;
    for (const std::string& line : lines(registers.err)) {
        std::istringstream fields(line);
        double seconds = 0;
        std::string event;
        // A port access starts with a number, its time, while an exchange in words does not, so a
        // failed extraction tells the two apart. Times vary from run to run and are left out of
        // the comparison.
        if (fields >> seconds >> event) {
            events += (events.empty() ? "" : " ") + event;
        } else {
            words.push_back(line);
        }
    }
    EXPECT_EQ(events, StartCom2Trace + " " + probeTrace(0x4F) + " " + LockTrace);
    EXPECT_EQ(words, (std::vector<std::string>{"probe: O", "lock"}));
}

TEST(Conventions, DashIsStandardOutputForReadAndStandardInputForWriteAndVerify) {
    TempDir dir;
    const Outcome read = RunProgram(ZENTROVA_CLI, {"--demo", "read", "-"});
    EXPECT_EQ(read.exitCode, 0) << read.err;
    EXPECT_EQ(Bytes(read.out.begin(), read.out.end()), demoTable());
    EXPECT_EQ(WithoutSecondAsks(read.err), "128 bytes read from demo unit into standard output\n");
    // The dash must not have been taken as the name of a file in the working directory.
    EXPECT_FALSE(std::filesystem::exists("-"));

    const std::string table = dir.write("table.bin", demoTable());
    const Outcome verify = withInput(table, {"--demo", "verify", "-"});
    EXPECT_EQ(verify.exitCode, 0) << verify.err;
    EXPECT_EQ(verify.out, "128 bytes on demo unit match standard input\n");

    const Outcome write =
        withInput(dir.write("flipped.bin", flipping(0x55)), {"--demo", "write", "-"});
    EXPECT_EQ(write.exitCode, 0) << write.err;
    EXPECT_EQ(write.out, "128 bytes written to demo unit and verified\n");

    // Empty input is refused for its size, and the message calls the source "standard input", not
    // "-".
    const Outcome empty = withInput("/dev/null", {"--demo", "verify", "-"});
    EXPECT_EQ(empty.exitCode, 4);
    EXPECT_EQ(empty.err,
              "zentrova-cli: standard input: not a pattern file (0 bytes, not 128 bytes)\n");
}

TEST(Conventions, TheLineLogHoldsEachByteOnTheLineWithItsDirectionAndTime) {
    TempDir dir;
    const std::string path = dir.file("line.log");
    ASSERT_EQ(RunProgram(ZENTROVA_CLI, {"--demo", "--log", path, "lock"}).exitCode, 0);
    // The second run uses the other spelling of the option and the same path. Both headers and
    // both sets of bytes must then be in the file, so the log is appended to.
    ASSERT_EQ(RunProgram(ZENTROVA_CLI, {"--log=" + path, "--demo", "unlock"}).exitCode, 0);
    std::ifstream in(path);
    std::vector<std::string> headers;
    std::vector<std::string> bytes;
    std::vector<double> times;
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("# ")) {
            // The process number differs in each run, so the header is cut before it. A header
            // without " pid " would be kept whole and fail the comparison.
            headers.push_back(line.substr(0, line.find(" pid ")));
            continue;
        }
        std::istringstream fields(line);
        double seconds = 0;
        std::string direction;
        std::string value;
        fields >> seconds >> direction >> value;
        times.push_back(seconds);
        bytes.push_back(direction + value);
    }
    EXPECT_EQ(headers, (std::vector<std::string>{"# zentrova-cli", "# zentrova-cli"}));
    // The UART's divisor, written through the same register, is no byte on the line.
    EXPECT_EQ(bytes, (std::vector<std::string>{">45", ">00", ">00", "<4F", ">41", ">00", ">00",
                                               ">45", ">00", ">00", "<4F", ">61", ">00", ">00"}));
    // Seven bytes per run: three sent for the probe, its answer and three for the command.
    // Asserted first because the next lines index into the list.
    ASSERT_EQ(times.size(), 14u);
    // Both gaps lie within the first run: one between the first two bytes of the probe, the other
    // between the first two of the lock frame. The microsecond taken off allows for rounding in
    // the logged times.
    EXPECT_GE(times[1] - times[0], 0.005 - 1e-6);
    EXPECT_GE(times[5] - times[4], 0.005 - 1e-6);
}

}  // namespace
