// zentrova.exe under Wine, on COM2, against the unit on a pseudo-terminal, worked by a driver
// program in the same prefix as an operator works the window.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>

#include "tests/cli/PatternTables.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ExchangeLogLines.h"
#include "tests/support/MachineStalls.h"
#include "tests/support/TempDir.h"
#include "tests/support/WindowPoints.h"

namespace {

using namespace winewindow;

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

// What the program's exchange log says of the frames it asked again, and of asks whose receive
// FIFO was cleared too late to prove anything (on a busy machine Wine's write of the last byte
// can take that long).
struct Asks {
    long again = 0;
    // An ask that was not asked again, so its address's reply stayed unproven.
    bool lastUnproven = false;
};

Asks asksIn(const std::string& exchangeLog) {
    const std::vector<LoggedEvent> events = ReadExchangeLog(exchangeLog);
    Asks asks;
    bool lateFlush = false;
    for (std::size_t i = 0; i < events.size(); ++i) {
        const std::string& event = events[i].event;
        // A frame begins with its command right after the receive FIFO's clearing.
        const bool frameStart =
            i > 0 && events[i - 1].event == "w2FA:C3" && event.starts_with("w2F8:");
        if (event.starts_with("#ask")) {
            ++asks.again;
            lateFlush = false;
        } else if (event.starts_with("#flush-late")) {
            lateFlush = true;
        } else if (frameStart && lateFlush) {
            asks.lastUnproven = true;
            lateFlush = false;
        }
    }
    asks.lastUnproven = asks.lastUnproven || lateFlush;
    return asks;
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

// The window on COM2 against a unit started with the given options, until it has closed.
class WindowUnderWine : public ::testing::Test {
protected:
    void start(const std::vector<std::string>& unitOptions) {
        std::filesystem::remove(ZENTROVA_WINDOW_COM2);
        unit_ = std::make_unique<UnitProcess>(ZENTROVA_UNIT, ZENTROVA_WINDOW_COM2, unitLog(),
                                              unitOptions);
        ASSERT_TRUE(unit_->ready());
        ASSERT_NE(env_.at("DISPLAY"), "") << "no Xvfb display in " << ZENTROVA_WINE_TEST_DISPLAY;
        std::map<std::string, std::string> traced = env_;
        traced["ZENTROVA_TRACE"] = "Z:" + exchangeLog();
        const int quiet = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        window_ = Spawn(ZENTROVA_WINE, {ZENTROVA_WINDOW_EXE}, traced, quiet, quiet);
        ::close(quiet);
        ASSERT_GT(window_, 0);
    }

    // Each step of the driver has a time-out of its own.
    std::string drive(const std::vector<std::string>& steps) {
        return ::drive(steps, env_, dir_.file("driver" + std::to_string(++drives_) + ".out"));
    }

    // Closes the window, declines the save question and waits for the program's end.
    void closeWindow() {
        EXPECT_EQ(drive({"close", "answer:Confirm,7", "gone"}), "");
        int status = -1;
        for (int i = 0; i < 300 && waitpid(window_, &status, WNOHANG) == 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        if (waitpid(window_, &status, WNOHANG) == 0) {
            kill(window_, SIGKILL);
            waitpid(window_, &status, 0);
            ADD_FAILURE() << "zentrova.exe did not end after its close";
        }
        window_ = -1;
    }

    std::string unitLog() { return dir_.file("unit" + std::to_string(attempt_) + ".log"); }
    std::string exchangeLog() { return dir_.file("exchanges" + std::to_string(attempt_) + ".log"); }

    // The unit's frames and the program's exchanges of a failed run outlive the test's folder,
    // for whoever looks into it.
    void keepLogs() {
        std::string kept = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        kept += "-" + std::to_string(attempt_);
        std::replace(kept.begin(), kept.end(), '/', '-');
        std::error_code ignored;
        const std::filesystem::path folder = std::filesystem::current_path() / "failed-runs";
        std::filesystem::create_directories(folder, ignored);
        for (const auto& [log, suffix] :
             {std::pair{unitLog(), ".unit.log"}, std::pair{exchangeLog(), ".exchanges.log"}}) {
            std::filesystem::copy_file(log, folder / (kept + suffix),
                                       std::filesystem::copy_options::overwrite_existing, ignored);
        }
        std::fprintf(stderr, "the run's logs are kept in %s/%s.*\n", folder.c_str(), kept.c_str());
    }

    void TearDown() override {
        // A run of several attempts keeps each failed one's as it ends.
        if (HasFailure() && attempt_ == 0) {
            keepLogs();
        }
        if (window_ > 0) {
            kill(window_, SIGKILL);
            waitpid(window_, nullptr, 0);
        }
    }

    TempDir dir_;
    const std::map<std::string, std::string> env_ = wineEnvironment();
    std::unique_ptr<UnitProcess> unit_;
    pid_t window_ = -1;
    int drives_ = 0;
    int attempt_ = 0;
};

class WindowWithAnsweringUnit : public WindowUnderWine,
                                public ::testing::WithParamInterface<std::vector<std::string>> {};

// A reply may come 50 ms late; a stop of a CPU of 10 ms and more, beside a reply on its way, may
// already cost it.
constexpr std::int64_t StallThatCostsAReplyNs = 10'000'000;

TEST_P(WindowWithAnsweringUnit, ProbesReadsSavesAndUnlocksTheKeypadLast) {
    // One window and unit from start to close: what it found wrong, else nothing.
    const auto attempt = [&]() -> std::string {
        start(GetParam());
        if (HasFatalFailure()) {
            return "not started";
        }
        std::string found;
        const auto expect = [&](bool holds, const std::string& what) {
            if (!holds) {
                found += what + "; ";
            }
        };
        // The ports that Wine's registry maps, as the prefix's devices give them.
        found += drive({"wait", "until:" + Indicator + "," + Green, "lists:COM1|COM2",
                        "click:" + ReadEeprom, "answer:Confirm,6"});
        expect(waitForFrames(unitLog(), "52", 128), "the EEPROM read did not end");

        // Clicks made during the read wait for its end, so Save bin may be clicked at once.
        const std::string saved = dir_.file("eeprom" + std::to_string(attempt_) + ".bin");
        found += drive({"click:" + SaveBin, "save:" + windowsPath(saved)});
        closeWindow();

        // A read that missed a reply shows its error and leaves the table as it was.
        expect(TempDir::read(saved) == demoTable(), "saved another table than the unit's");
        const std::vector<std::string> sent = frames(unitLog());
        expect(countOf(sent, "45") >= 1, "no start-up probe");
        // An address asked again is the program's to tell, in its log: no other frame goes out.
        expect(countOf(sent, "52") == 128 + asksIn(exchangeLog()).again,
               "not 128 EEPROM reads and the asks again");
        expect(!sent.empty() && sent.back() == "61 00 00", "the keypad unlock not last");
        return found;
    };
    // A stop of the machine's CPUs holds the terminal's bytes past any bound of the program: such
    // a failed attempt is taken again, three times at most. On a machine that ran steadily a
    // failure stands.
    MachineStalls stalls;
    std::string found;
    for (attempt_ = 1; attempt_ <= 3; ++attempt_) {
        stalls.take(0);
        found = attempt();
        if (!found.empty()) {
            keepLogs();
        }
        const std::vector<MachineStalls::Stall> seen = stalls.take(StallThatCostsAReplyNs);
        if (found.empty() || seen.empty()) {
            break;
        }
        std::fprintf(stderr, "attempt %d of 3 found \"%s\" while %s\n", attempt_, found.c_str(),
                     MachineStalls::describe(seen).c_str());
    }
    EXPECT_EQ(found, "");
}

// On time, late by most of the reply's bound, and on a line that loses a reply now and then,
// which the read asks again.
INSTANTIATE_TEST_SUITE_P(Timely, WindowWithAnsweringUnit,
                         ::testing::Values(std::vector<std::string>{},
                                           std::vector<std::string>{"--reply-delay", "30"},
                                           std::vector<std::string>{"--lose-reply", "40"}));

TEST_F(WindowUnderWine, AUnitThatAnswersTwiceIsNotConnectedAndIsNotRead) {
    start({"--duplicate", "3"});
    // The EEPROM button is disabled: its click brings no question.
    EXPECT_EQ(drive({"wait", "until:" + Indicator + "," + Red, "click:" + ReadEeprom}), "");
    closeWindow();

    const std::vector<std::string> sent = frames(unitLog());
    EXPECT_GE(countOf(sent, "45"), 1) << "the start-up probe";
    EXPECT_EQ(countOf(sent, "52"), 0);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back(), "61 00 00");
}

TEST_F(WindowUnderWine, AReadThatGetsNoRepliesIsAnErrorAndNoTable) {
    start({"--no-read-reply"});
    const std::string failed = "128 od 128 adresa (prva: 0). Tabela nije promenjena.";
    EXPECT_EQ(drive({"wait", "until:" + Indicator + "," + Green, "click:" + ReadEeprom,
                     "answer:Confirm,6", "says:Error," + failed}),
              "");
    // No reply is proven only where the receive FIFO was cleared in time; an address whose last
    // ask came too late for that has no clean reply, which is what the box then says.
    const std::string what = asksIn(exchangeLog()).lastUnproven ? "Laser nije dao cist odgovor na "
                                                                : "Laser nije odgovorio na ";
    EXPECT_EQ(drive({"says:Error," + what + failed, "answer:Error,1"}), "");
    closeWindow();

    const std::vector<std::string> sent = frames(unitLog());
    // The first address is asked three times; after it, a unit that does not answer is asked
    // once at each address.
    EXPECT_EQ(countOf(sent, "52"), 128 + 2);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back(), "61 00 00");
}

}  // namespace
