// zentrova.exe under Wine, on COM2, against the unit on a pseudo-terminal, worked by a driver
// program in the same prefix as an operator works the window.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "tests/cli/ChildProcess.h"
#include "tests/cli/PatternTables.h"
#include "tests/support/TempDir.h"

namespace {

// The form's client points at 96 dpi, which Wine keeps on Xvfb.
const std::string Indicator = "368,24";    // Shape1
const std::string ReadEeprom = "292,347";  // SpeedButton2
const std::string SaveBin = "192,371";     // SpeedButton4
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

// The driver's steps, run to its end: its output when it failed, else nothing. The output goes
// to a file, as the helpers that Wine starts on the way hold a pipe open long after the driver.
std::string drive(const std::vector<std::string>& steps,
                  const std::map<std::string, std::string>& env, const std::string& outputPath) {
    const int output = ::open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    std::vector<std::string> args{ZENTROVA_WINDOW_DRIVER};
    args.insert(args.end(), steps.begin(), steps.end());
    const pid_t driver = Spawn(ZENTROVA_WINE, args, env, output, output);
    ::close(output);
    int status = -1;
    const bool ended = driver > 0 && waitpid(driver, &status, 0) == driver;
    std::ifstream file(outputPath);
    std::string out((std::istreambuf_iterator<char>(file)), {});
    std::erase(out, '\r');
    if (ended && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        return "";
    }
    return out.empty() ? "the driver did not run" : out;
}

long countOf(const std::vector<std::string>& sent, const char* command) {
    return std::count_if(sent.begin(), sent.end(),
                         [&](const std::string& frame) { return frame.starts_with(command); });
}

// The unit's log is the witness of the read: the window shows its progress only on the screen,
// which is not the driver's to read reliably while the program dispatches nothing.
bool waitForFrames(const std::string& unitLog, const char* command, int wanted) {
    for (int i = 0; i < 600; ++i) {
        if (countOf(frames(unitLog), command) >= wanted) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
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

    // Each step of the driver has a time-out of its own.
    EXPECT_EQ(drive({"wait", "until:" + Indicator + "," + Green, "click:" + ReadEeprom,
                     "answer:Confirm,6"},
                    env, dir.file("read.out")),
              "");
    EXPECT_TRUE(waitForFrames(dir.file("unit.log"), "52", 128)) << "the EEPROM read did not end";

    // Clicks made during the read wait for its end, so Save bin may be clicked at once.
    const std::string saved = dir.file("eeprom.bin");
    EXPECT_EQ(drive({"click:" + SaveBin, "save:" + windowsPath(saved), "close", "answer:Confirm,7",
                     "gone"},
                    env, dir.file("save.out")),
              "");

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
    EXPECT_GE(countOf(sent, "45"), 1) << "the start-up probe";
    EXPECT_EQ(countOf(sent, "52"), 128) << "the EEPROM read";
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back(), "61 00 00") << "the keypad unlock, last";
}

}  // namespace
