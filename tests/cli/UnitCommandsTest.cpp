#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "link/Exchanges.h"
#include "tests/cli/PatternTables.h"
#include "tests/cli/SecondAsks.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ExchangeLogLines.h"
#include "tests/support/PseudoTerminal.h"
#include "tests/support/TempDir.h"

namespace {

struct UnitFixture : ::testing::Test {
    // Declared before unit, so it is destroyed after it: the unit process is gone before its link
    // and log are removed.
    TempDir dir;
    std::unique_ptr<UnitProcess> unit;

    void start(std::vector<std::string> faults = {}) {
        unit = std::make_unique<UnitProcess>(ZENTROVA_UNIT, dir.file("ttyLaser"),
                                             dir.file("unit.log"), std::move(faults));
        ASSERT_TRUE(unit->ready());
    }
    Outcome cli(std::vector<std::string> args, const std::map<std::string, std::string>& env = {},
                int terminal = -1) {
        // The device goes in front of the command, as in "--device LINK probe". It is taken from
        // unit, so start() must have run before.
        args.insert(args.begin(), {"--device", unit->device()});
        return RunProgram(ZENTROVA_CLI, args, env, terminal);
    }
    // The frames the unit logged that start with `command`, e.g. "52".
    std::size_t framesLogged(const std::string& command) const {
        std::ifstream log(dir.file("unit.log"));
        std::size_t count = 0;
        for (std::string line; std::getline(log, line);) {
            // The spaces around the command tie the match to the first byte of a frame: a later
            // byte 52 in a frame that starts with 57 is not counted.
            count += line.find(" s  " + command + " ") != std::string::npos ? 1 : 0;
        }
        return count;
    }
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.file(""))) {
            names.push_back(entry.path().filename().string());
        }
        // A directory is listed in no particular order, so the names are sorted to be compared
        // with a fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }
};

struct ProbeCase {
    std::vector<std::string> faults;
    int exitCode;
    std::string err;  // what the line says after the device's name, up to its end
    std::string errEnd = ")";
};

// UnitFixture is already a ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
struct ProbeAgainstFaults : UnitFixture, ::testing::WithParamInterface<ProbeCase> {};

TEST_P(ProbeAgainstFaults, ExitsZeroOnlyWhenTheUnitAnswersO) {
    start(GetParam().faults);
    const Outcome outcome = cli({"-q", "probe"});
    EXPECT_EQ(outcome.exitCode, GetParam().exitCode);
    if (GetParam().err.empty()) {
        EXPECT_EQ(outcome.err, "");
        return;
    }
    // How late a late reply was found depends on when the program woke for it.
    EXPECT_TRUE(outcome.err.starts_with("zentrova-cli: " + unit->device() + ": " + GetParam().err))
        << outcome.err;
    EXPECT_TRUE(outcome.err.ends_with(GetParam().errEnd + "\n")) << outcome.err;
}

// Serves every case type with a faults member. GoogleTest allows only letters, digits and
// underscores in a name and needs each to be unique: "--reply-delay", "20" becomes
// "unit__reply_delay20", and no faults at all give "unit".
template <typename Case>
std::string faultName(const ::testing::TestParamInfo<Case>& info) {
    std::string name = "unit";
    for (const std::string& option : info.param.faults) {
        for (char c : option) {
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        }
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ProbeAgainstFaults,
    ::testing::Values(
        ProbeCase{{}, 0, ""},
        // Within the bound the window waits for a late reply.
        ProbeCase{{"--reply-delay", "20"}, 0, ""},
        ProbeCase{{"--silent"}, 1, "the unit does not answer the probe (no reply)"},
        ProbeCase{{"--reply-delay", "80"},
                  1,
                  "the unit does not answer the probe (no reply (the unit answered 8",
                  " ms late))"},
        ProbeCase{
            {"--echo"}, 1, "the unit does not answer the probe (no clean reply (0x00 and more))"},
        ProbeCase{
            {"--probe-reply", "6F"}, 1, "the unit does not answer the probe (answered 0x6F)"}),
    faultName<ProbeCase>);

TEST_F(UnitFixture, TheLogMarksTheReadThatFoundNothing) {
    start({"--silent"});
    const std::string path = dir.file("exchanges.log");
    EXPECT_EQ(cli({"probe"}, {{"ZENTROVA_TRACE", path}}).exitCode, 1);
    const std::string text = EventsText(ReadExchangeLog(path, nullptr));
    // The wait on the device takes the whole bound at once: no steps between the two reads of
    // the line status; so does the watch of the quiet line behind each ask.
    EXPECT_TRUE(
        text.ends_with("#ask3 r2FA:C1 w2FA:C3 w2F8:45 p5 w2F8:00 p5 w2F8:00 r2FA:C1 w2FA:C3 "
                       "p5 r2FD:60 r2FD:60 r2F8:-- p5 r2FD:60 r2FD:60"))
        << text.substr(text.size() > 200 ? text.size() - 200 : 0);
}

TEST_F(UnitFixture, BackupAndRestoreRoundTrip) {
    start();
    const std::string backup = dir.file("backup.bin");
    PseudoTerminal terminal;
    const int shown = ::open(terminal.path().c_str(), O_RDWR | O_NOCTTY);
    const Outcome read = cli({"read", backup}, {}, shown);
    ::close(shown);
    EXPECT_EQ(read.exitCode, 0);
    EXPECT_EQ(read.out, "128 bytes read from " + unit->device() + " into " + backup + "\n");
    EXPECT_EQ(TempDir::read(backup), demoTable());
    const std::vector<std::uint8_t> screen = terminal.received();
    const std::string progress(screen.begin(), screen.end());
    EXPECT_NE(progress.find("\rReading | " + std::string(50, '#') + " | 100% "), std::string::npos)
        << progress;

    const std::string flipped = dir.write("flipped.bin", flipping(0x55));
    const Outcome write = cli({"write", flipped});
    EXPECT_EQ(write.exitCode, 0) << write.err;
    EXPECT_EQ(write.out, "128 bytes written to " + unit->device() + " and verified\n");
    // Not a terminal: no progress.
    EXPECT_EQ(WithoutSecondAsks(write.err), "");

    // -q leaves out the bars on a terminal, and nothing else.
    PseudoTerminal quietTerminal;
    const int quiet = ::open(quietTerminal.path().c_str(), O_RDWR | O_NOCTTY);
    const Outcome again = cli({"-q", "read", backup}, {}, quiet);
    ::close(quiet);
    EXPECT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(again.out, "128 bytes read from " + unit->device() + " into " + backup + "\n");
    EXPECT_EQ(quietTerminal.received(), std::vector<std::uint8_t>{});
    EXPECT_EQ(TempDir::read(backup), flipping(0x55));
    EXPECT_EQ(files(),
              (std::vector<std::string>{"backup.bin", "flipped.bin", "ttyLaser", "unit.log"}));
}

TEST_F(UnitFixture, ReadStopsAtTheFirstAddressWithoutAReplyAndKeepsTheOldFile) {
    start({"--no-read-reply"});
    const std::string backup = dir.write("backup.bin", flipping(0xAA));
    const Outcome outcome = cli({"read", backup});
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(WithoutSecondAsks(outcome.err),
              "zentrova-cli: " + unit->device() +
                  ": no reply at EEPROM address 0 (pattern 0 M1); " + backup + " not written\n");
    EXPECT_EQ(TempDir::read(backup), flipping(0xAA));
    EXPECT_EQ(files(), (std::vector<std::string>{"backup.bin", "ttyLaser", "unit.log"}));
    EXPECT_EQ(framesLogged("52"), devlink::MaxAsks);
}

// A line that loses a reply now and then costs second asks, not the backup; the operator is told
// where, and -v shows each second ask.
TEST_F(UnitFixture, ALineThatLosesRepliesCostsSecondAsksNotTheBackup) {
    // The probe is the first reply: the read's 40th, 80th and 120th are lost.
    start({"--lose-reply", "40"});
    const std::string backup = dir.file("backup.bin");
    const Outcome read = cli({"-v", "read", backup});
    EXPECT_EQ(read.exitCode, 0) << read.err;
    EXPECT_EQ(TempDir::read(backup), demoTable());
    EXPECT_NE(read.err.find("\n3 addresses answered only when asked again: 38, 77, 116\n"),
              std::string::npos)
        << read.err;
    EXPECT_NE(read.err.find("read 38 (pattern 38 M1): no reply\nasked again (2 of 3)\nread 38 "
                            "(pattern 38 M1): 0x"),
              std::string::npos)
        << read.err;
    EXPECT_EQ(framesLogged("52"), 128u + 3);
}

TEST_F(UnitFixture, WriteNamesTheAddressThatDidNotKeepItsByte) {
    start({"--forget", "77"});
    const Bytes image = flipping(0xAA);
    const Outcome outcome = cli({"write", dir.write("flipped.bin", image)});
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(
        WithoutSecondAsks(outcome.err),
        "zentrova-cli: " + unit->device() +
            ": verification failed at 1 of 128 addresses\n  address 77 (pattern 13 M2): read " +
            std::to_string(demoTable()[77]) + ", expected " + std::to_string(image[77]) + "\n");
    EXPECT_EQ(outcome.out, "");
}

TEST_F(UnitFixture, VerifyNamesEveryDifferingAddressAndWritesNothing) {
    start();
    Bytes image = demoTable();
    image[3] ^= 0x01;
    image[127] ^= 0x80;
    const std::string path = dir.write("table.bin", image);
    const Outcome outcome = cli({"verify", path});
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(WithoutSecondAsks(outcome.err),
              "zentrova-cli: " + unit->device() + ": verification failed at 2 of 128 addresses\n" +
                  "  address 3 (pattern 3 M1): read " + std::to_string(demoTable()[3]) +
                  ", expected " + std::to_string(image[3]) +
                  "\n  address 127 (pattern 63 M2): read " + std::to_string(demoTable()[127]) +
                  ", expected " + std::to_string(image[127]) + "\n");
    EXPECT_EQ(framesLogged("57"), 0u);
    EXPECT_EQ(framesLogged("52"), 128u);
}

struct ForeignBytesCase {
    std::vector<std::string> faults;
    std::string err;  // after the device's name
};

const std::string ProbeRefused = "the unit does not answer the probe ";

struct ReadOverForeignBytes : UnitFixture, ::testing::WithParamInterface<ForeignBytesCase> {};

// A line that carries more than the unit's replies never gives a backup of the wrong bytes: such a
// line already fails the probe that comes first.
TEST_P(ReadOverForeignBytes, KeepsTheFileAndSaysTheReplyWasNotClean) {
    start(GetParam().faults);
    // Starts from a file with other contents, so that any write to it would show.
    const std::string backup = dir.write("backup.bin", flipping(0xAA));
    const Outcome outcome = cli({"-q", "read", backup});
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.err, "zentrova-cli: " + unit->device() + ": " + GetParam().err + "\n");
    EXPECT_EQ(TempDir::read(backup), flipping(0xAA));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ReadOverForeignBytes,
    ::testing::Values(
        ForeignBytesCase{{"--duplicate", "1"}, ProbeRefused + "(no clean reply (0x4F and more))"},
        ForeignBytesCase{{"--stray", "00"}, ProbeRefused + "(no clean reply (0x00 and more))"},
        ForeignBytesCase{{"--echo"}, ProbeRefused + "(no clean reply (0x00 and more))"}),
    faultName<ForeignBytesCase>);

// Each verify read took the previous address's late copy: a table of 50s passed although the
// last address kept another byte. A late copy lands in the next frame, where it is cleared away;
// one that the machine's load delays into a reply makes that reply doubtful, never wrong.
TEST_F(UnitFixture, LateDuplicatesNeverPassForReplies) {
    start({"--duplicate", "11", "--forget", "127"});
    const std::string backup = dir.write("backup.bin", flipping(0xAA));
    const Outcome read = cli({"-q", "read", backup});
    EXPECT_EQ(TempDir::read(backup), read.exitCode == 0 ? demoTable() : flipping(0xAA)) << read.err;

    const Bytes fifties(128, 50);
    const Outcome write = cli({"-q", "write", dir.write("fifties.bin", fifties)});
    EXPECT_EQ(write.exitCode, 1);
    std::istringstream lines(WithoutSecondAsks(write.err));
    std::string line;
    std::getline(lines, line);
    EXPECT_TRUE(line.starts_with("zentrova-cli: " + unit->device() + ": verification failed at "))
        << line;
    bool named = false;
    while (std::getline(lines, line)) {
        if (line.starts_with("  address 127 ")) {
            named = true;
            EXPECT_EQ(line, "  address 127 (pattern 63 M2): read " +
                                std::to_string(demoTable()[127]) + ", expected 50");
        } else {
            EXPECT_NE(line.find("no clean reply"), std::string::npos) << line;
        }
    }
    EXPECT_TRUE(named) << write.err;
}

}  // namespace
