// The Windows build of the command line under Wine, on COM2, against the unit on a
// pseudo-terminal: the same exit codes and messages as the Linux build.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>

#include "tests/cli/PatternTables.h"
#include "tests/cli/SecondAsks.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ExchangeLogLines.h"
#include "tests/support/TempDir.h"

namespace {

// A Linux path as the Windows program names it: every Unix path is on drive Z:.
std::string windowsPath(const std::string& path) {
    return "Z:" + path;
}

const std::map<std::string, std::string> WineEnvironment{{"WINEPREFIX", ZENTROVA_WINE_PREFIX},
                                                         {"WINEDEBUG", "-all"},
                                                         {"WINEDLLOVERRIDES", "mscoree,mshtml="}};

struct WindowsCli : ::testing::Test {
    TempDir dir;
    std::unique_ptr<UnitProcess> unit;

    // The prefix's server and the system processes it starts for the first program hold that
    // program's output open until they end, which would keep each test waiting; so they are
    // started here, silent, and linger a little after the last program.
    static void SetUpTestSuite() {
        const int quiet = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        for (const auto& [program, args] :
             {std::pair<std::string, std::vector<std::string>>{ZENTROVA_WINESERVER, {"-p10"}},
              {ZENTROVA_WINE, {ZENTROVA_CLI_EXE, "--version"}}}) {
            const pid_t pid = Spawn(program, args, WineEnvironment, quiet, quiet);
            ASSERT_GT(pid, 0);
            waitpid(pid, nullptr, 0);
        }
        ::close(quiet);
    }
    // The prefix's COM2 stands for ZENTROVA_WINE_COM2, which the unit's link replaces.
    void start(std::vector<std::string> faults = {}) {
        std::filesystem::remove(ZENTROVA_WINE_COM2);
        unit = std::make_unique<UnitProcess>(ZENTROVA_UNIT, ZENTROVA_WINE_COM2,
                                             dir.file("unit.log"), std::move(faults));
        ASSERT_TRUE(unit->ready());
    }
    Outcome cli(std::vector<std::string> args,
                const std::map<std::string, std::string>& extra = {}) const {
        args.insert(args.begin(), {ZENTROVA_CLI_EXE, "--port", "COM2"});
        std::map<std::string, std::string> env = WineEnvironment;
        env.insert(extra.begin(), extra.end());
        Outcome outcome = RunProgram(ZENTROVA_WINE, args, env);
        // Windows ends a console program's lines with CR LF.
        for (std::string* text : {&outcome.out, &outcome.err}) {
            std::erase(*text, '\r');
        }
        return outcome;
    }
};

struct ProbeCase {
    std::vector<std::string> faults;
    int exitCode;
    std::string err;
};

struct WindowsCliProbe : WindowsCli, ::testing::WithParamInterface<ProbeCase> {};

TEST_P(WindowsCliProbe, ExitsZeroOnlyWhenTheUnitAnswersO) {
    start(GetParam().faults);
    const Outcome outcome = cli({"probe"});
    EXPECT_EQ(outcome.exitCode, GetParam().exitCode);
    EXPECT_EQ(outcome.err,
              GetParam().err.empty() ? "" : "zentrova-cli: COM2: " + GetParam().err + "\n");
    EXPECT_EQ(outcome.out, GetParam().exitCode == 0 ? "the unit answers on COM2\n" : "");
}

std::string faultName(const ::testing::TestParamInfo<ProbeCase>& info) {
    std::string name = "unit";
    for (const std::string& option : info.param.faults) {
        for (char c : option) {
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        }
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, WindowsCliProbe,
    ::testing::Values(ProbeCase{{}, 0, ""},
                      // A late reply, as real lines give one, within the bound the exchanges wait.
                      ProbeCase{{"--reply-delay", "20"}, 0, ""},
                      ProbeCase{{"--silent"}, 1, "the unit does not answer the probe (no reply)"},
                      ProbeCase{{"--probe-reply", "6F"},
                                1,
                                "the unit does not answer the probe (answered 0x6F)"}),
    faultName);

TEST_F(WindowsCli, BackupWriteAndReadBack) {
    start();
    const std::string backup = dir.file("backup.bin");
    const Outcome read = cli({"read", windowsPath(backup)});
    EXPECT_EQ(read.exitCode, 0) << read.err;
    EXPECT_EQ(read.out, "128 bytes read from COM2 into " + windowsPath(backup) + "\n");
    EXPECT_EQ(TempDir::read(backup), demoTable());

    const std::string flipped = dir.write("flipped.bin", flipping(0x55));
    const Outcome write = cli({"write", windowsPath(flipped)});
    EXPECT_EQ(write.exitCode, 0) << write.err;
    EXPECT_EQ(write.out, "128 bytes written to COM2 and verified\n");
    EXPECT_EQ(WithoutSecondAsks(write.err), "");

    const Outcome verify = cli({"-q", "verify", windowsPath(flipped)});
    EXPECT_EQ(verify.exitCode, 0) << verify.err;
    const Outcome again = cli({"-q", "read", windowsPath(backup)});
    EXPECT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(TempDir::read(backup), flipping(0x55));
    // The replacement leaves nothing of its own behind.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.file(""))) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"backup.bin", "flipped.bin", "unit.log"}));
}

TEST_F(WindowsCli, WriteNamesTheAddressThatDidNotKeepItsByte) {
    start({"--forget", "77"});
    const Bytes image = flipping(0xAA);
    const Outcome outcome = cli({"write", windowsPath(dir.write("flipped.bin", image))});
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(WithoutSecondAsks(outcome.err),
              "zentrova-cli: COM2: verification failed at 1 of 128 addresses\n"
              "  address 77 (pattern 13 M2): read " +
                  std::to_string(demoTable()[77]) + ", expected " + std::to_string(image[77]) +
                  "\n");
    EXPECT_EQ(outcome.out, "");
}

TEST_F(WindowsCli, ASilentUnitFailsEveryCommandAndKeepsTheFile) {
    start({"--silent"});
    const std::string table = dir.write("table.bin", flipping(0xAA));
    for (const std::string command : {"read", "write", "verify"}) {
        const Outcome outcome = cli({command, windowsPath(table)});
        EXPECT_EQ(outcome.exitCode, 1) << command;
        EXPECT_EQ(outcome.err,
                  "zentrova-cli: COM2: the unit does not answer the probe (no reply)\n")
            << command;
    }
    EXPECT_EQ(TempDir::read(table), flipping(0xAA));
}

// The same wire as on Linux: the Windows pauses, and a receive register that found nothing.
TEST_F(WindowsCli, TheLogOfASilentUnitsProbeEndsInTheReadThatFoundNothing) {
    start({"--silent"});
    const std::string path = dir.file("exchanges.log");
    EXPECT_EQ(cli({"probe"}, {{"ZENTROVA_TRACE", windowsPath(path)}}).exitCode, 1);
    std::string header;
    const std::string text = EventsText(ReadExchangeLog(path, &header));
    EXPECT_TRUE(header.starts_with("# zentrova-cli pid ")) << header;
    // The wait on the device takes the whole bound at once: no steps between the two reads of
    // the line status; so does the watch of the quiet line behind each ask.
    EXPECT_TRUE(
        text.ends_with("#ask3 r2FA:C1 w2FA:C3 w2F8:45 p5 w2F8:00 p5 w2F8:00 r2FA:C1 w2FA:C3 "
                       "p5 r2FD:60 r2FD:60 r2F8:-- p5 r2FD:60 r2FD:60"))
        << text.substr(text.size() > 200 ? text.size() - 200 : 0);
}

TEST_F(WindowsCli, NoDeviceBehindCom2GivesTheSystemsReason) {
    std::filesystem::remove(ZENTROVA_WINE_COM2);
    const Outcome outcome = cli({"probe"});
    EXPECT_EQ(outcome.exitCode, 3);
    EXPECT_TRUE(outcome.err.starts_with("zentrova-cli: COM2: ")) << outcome.err;
    EXPECT_GT(outcome.err.size(), std::string("zentrova-cli: COM2: \n").size()) << outcome.err;
}

}  // namespace
