// zentrova.exe under Wine, on COM2, against the unit on a pseudo-terminal, worked by a driver
// program in the same prefix as an operator works the window.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "tests/cli/ChildProcess.h"
#include "tests/cli/PatternTables.h"
#include "tests/support/TempDir.h"

namespace {

// The form's client points at 96 dpi, which Wine keeps on Xvfb.
const std::string Indicator = "368,24";    // Shape1
const std::string ReadEeprom = "292,347";  // SpeedButton2
const std::string SaveBin = "192,371";     // SpeedButton4
const std::string GaugeBar = "356,344";    // the left end of Gauge1's bar
const std::string Green = "008000";

std::map<std::string, std::string> wineEnvironment() {
    std::ifstream displayFile(ZENTROVA_WINE_TEST_DISPLAY);
    std::string display;
    displayFile >> display;
    return {{"WINEPREFIX", ZENTROVA_WINDOW_PREFIX},
            {"WINEDEBUG", "-all"},
            {"WINEDLLOVERRIDES", "mscoree,mshtml="},
            {"DISPLAY", display}};
}

// A Linux path as the Windows program's file dialog takes it: on drive Z:, with backslashes.
std::string windowsPath(std::string path) {
    std::replace(path.begin(), path.end(), '/', '\\');
    return "Z:" + path;
}

std::vector<std::string> frames(const std::string& unitLog) {
    std::ifstream log(unitLog);
    std::vector<std::string> found;
    for (std::string line; std::getline(log, line);) {
        const std::size_t at = line.find(" s  ");
        if (at != std::string::npos) {
            found.push_back(line.substr(at + 4, 8));
        }
    }
    return found;
}

TEST(WindowUnderWine, ProbesReadsSavesAndUnlocksTheKeypadLast) {
    TempDir dir;
    std::filesystem::remove(ZENTROVA_WINDOW_COM2);
    UnitProcess unit(ZENTROVA_UNIT, ZENTROVA_WINDOW_COM2, dir.file("unit.log"));
    ASSERT_TRUE(unit.ready());
    const auto env = wineEnvironment();
    ASSERT_NE(env.at("DISPLAY"), "") << "no Xvfb display in " << ZENTROVA_WINE_TEST_DISPLAY;

    const int quiet = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    const pid_t window = Spawn(ZENTROVA_WINE, {ZENTROVA_WINDOW_EXE}, env, quiet, quiet);
    ::close(quiet);
    ASSERT_GT(window, 0);

    const std::string saved = dir.file("eeprom.bin");
    Outcome driven =
        RunProgram(ZENTROVA_WINE,
                   {ZENTROVA_WINDOW_DRIVER, "wait", "until:" + Indicator + "," + Green,
                    "click:" + ReadEeprom, "answer:Confirm,6", "until:" + GaugeBar + "," + Green,
                    "until-not:" + GaugeBar + "," + Green, "click:" + SaveBin,
                    "save:" + windowsPath(saved), "close", "answer:Confirm,7", "gone"},
                   env);
    std::erase(driven.out, '\r');
    EXPECT_EQ(driven.exitCode, 0) << driven.out << driven.err;

    int status = -1;
    for (int i = 0; i < 300 && waitpid(window, &status, WNOHANG) == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (waitpid(window, &status, WNOHANG) == 0) {
        kill(window, SIGKILL);
        waitpid(window, &status, 0);
        ADD_FAILURE() << "zentrova.exe did not end after its close";
    }

    EXPECT_EQ(TempDir::read(saved), demoTable());
    const std::vector<std::string> sent = frames(dir.file("unit.log"));
    const auto count = [&](const char* command) {
        return std::count_if(sent.begin(), sent.end(),
                             [&](const std::string& frame) { return frame.starts_with(command); });
    };
    EXPECT_GE(count("45"), 1) << "the start-up probe";
    EXPECT_EQ(count("52"), 128) << "the EEPROM read";
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back(), "61 00 00") << "the keypad unlock, last";
}

}  // namespace
