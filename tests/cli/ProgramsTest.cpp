/*
 * Starts the built programs themselves, first for their version and help and then the demo window
 * for its exchange log. The first test gives them a display platform that cannot be loaded, the
 * second one that draws off screen. The window does not end by itself, so its log is polled and
 * the process is then terminated and reaped.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/support/ChildProcess.h"
#include "tests/support/ExchangeLogLines.h"
#include "tests/support/TempDir.h"

namespace {

TEST(Programs, TellTheirVersionAndHelpWithoutADisplay) {
    struct Case {
        const char* program;
        const char* name;
        const char* usage;
    };
    for (const Case& c : {Case{ZENTROVA_WINDOW, "zentrova", "usage: zentrova "},
                          Case{ZENTROVA_DEMO, "zentrova-demo", "usage: zentrova-demo "},
                          Case{ZENTROVA_UNIT, "zentrova-unit", "usage: "},
                          Case{ZENTROVA_CLI, "zentrova-cli", "usage: zentrova-cli "}}) {
        // Qt has no platform plugin of this name, so a program that set up its window system
        // before looking at its options would fail here.
        const std::map<std::string, std::string> noDisplay{{"QT_QPA_PLATFORM", "none"}};
        const Outcome version = RunProgram(c.program, {"--version"}, noDisplay);
        EXPECT_EQ(version.exitCode, 0) << c.name;
        EXPECT_EQ(version.out, std::string(c.name) + " 2.5beta1\n");
        const Outcome help = RunProgram(c.program, {"--help"}, noDisplay);
        EXPECT_EQ(help.exitCode, 0) << c.name;
        EXPECT_TRUE(help.out.starts_with(c.usage)) << help.out;
    }
}

TEST(Programs, TheWindowLogsItsExchangesToo) {
    TempDir dir;
    const std::string path = dir.file("exchanges.log");
    const int quiet = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    const pid_t demo =
        Spawn(ZENTROVA_DEMO, {}, {{"ZENTROVA_TRACE", path}, {"QT_QPA_PLATFORM", "offscreen"}},
              quiet, quiet);
    ::close(quiet);
    ASSERT_GT(demo, 0);
    // Start-up programs the UART and probes the unit.
    const std::string probe =
        "w2F8:45 p5 w2F8:00 p5 w2F8:00 r2FA:C1 w2FA:C3 p5 r2FD:61 r2F8:4F p5 r2FD:60";
    std::string text;
    // Polls for about 10 s at most and ends early once the probe is in the log.
    for (int i = 0; i < 1000 && text.find(probe) == std::string::npos; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        text = EventsText(ReadExchangeLog(path, nullptr));
    }
    kill(demo, SIGTERM);
    waitpid(demo, nullptr, 0);
    std::string header;
    // Read again after the process has ended, so the text is final, and this time with the header.
    text = EventsText(ReadExchangeLog(path, &header));
    EXPECT_TRUE(header.starts_with("# zentrova-demo pid ")) << header;
    // 0x80 in the line control register opens the divisor: 0x18 is 24, and 115200 / 24 = 4800
    // baud. Writing 0x03 closes it again and sets 8N1.
    EXPECT_NE(text.find("w2FB:80 w2F8:18 w2F9:00 w2FB:03"), std::string::npos) << text;
    EXPECT_NE(text.find(probe), std::string::npos) << text;
}

}  // namespace
