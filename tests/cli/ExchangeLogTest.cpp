#include <gtest/gtest.h>

#include "tests/cli/ChildProcess.h"
#include "tests/cli/ExchangeLogLines.h"
#include "tests/support/TempDir.h"
#include "tests/support/Traces.h"

namespace {

// The UART set to 4800 8N1 with its FIFOs, then the probe that every unit command starts with.
const std::string InitAndProbe = InitCom2Trace + " " + probeTrace(0x4F);

TEST(ExchangeLog, HoldsEveryAccessAndPauseOfACommandWithItsTime) {
    struct Case {
        std::vector<std::string> args;
        std::string frames;
    };
    for (const Case& c : {
             Case{{"speed", "M1", "30"}, frameTrace(0x50, 30, 0)},
             Case{{"speed", "M2", "99"}, frameTrace(0x70, 99, 0)},
             Case{{"stop"}, frameTrace(0x50, 50, 0) + " " + frameTrace(0x70, 50, 0)},
             Case{{"lock"}, LockTrace},
             Case{{"unlock"}, UnlockTrace},
         }) {
        TempDir dir;
        const std::string path = dir.file("exchanges.log");
        std::vector<std::string> args{"--demo"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Outcome outcome = RunProgram(ZENTROVA_CLI, args, {{"ZENTROVA_TRACE", path}});
        EXPECT_EQ(outcome.exitCode, 0) << outcome.err;

        std::string header;
        const std::vector<LoggedEvent> events = ReadExchangeLog(path, &header);
        EXPECT_TRUE(header.starts_with("# zentrova-cli pid ")) << header;
        EXPECT_EQ(EventsText(events), InitAndProbe + " " + c.frames) << c.args[0];
        for (std::size_t i = 1; i < events.size(); ++i) {
            EXPECT_GE(events[i].seconds, events[i - 1].seconds);
            // A pause is logged as it ends, never sooner than asked.
            if (events[i].event == "p5") {
                EXPECT_GE(events[i].seconds - events[i - 1].seconds, 0.005 - 1e-6) << i;
            }
        }
    }
}

TEST(ExchangeLog, IsOffWithoutTheVariableAndAppendsAcrossRuns) {
    TempDir dir;
    const std::string path = dir.file("exchanges.log");
    EXPECT_EQ(RunProgram(ZENTROVA_CLI, {"--demo", "lock"}).exitCode, 0);
    EXPECT_FALSE(std::filesystem::exists(path));

    EXPECT_EQ(RunProgram(ZENTROVA_CLI, {"--demo", "lock"}, {{"ZENTROVA_TRACE", path}}).exitCode, 0);
    EXPECT_EQ(RunProgram(ZENTROVA_CLI, {"--demo", "unlock"}, {{"ZENTROVA_TRACE", path}}).exitCode,
              0);
    const std::string text = EventsText(ReadExchangeLog(path, nullptr));
    EXPECT_EQ(text, InitAndProbe + " w2F8:41 p5 w2F8:00 p5 w2F8:00 p5 " + InitAndProbe +
                        " w2F8:61 p5 w2F8:00 p5 w2F8:00 p5");
}

TEST(ExchangeLog, ThatCannotBeOpenedStopsTheCommandBeforeTheLine) {
    const Outcome outcome = RunProgram(ZENTROVA_CLI, {"--demo", "lock"},
                                       {{"ZENTROVA_TRACE", "/nonexistent/exchanges.log"}});
    EXPECT_EQ(outcome.exitCode, 4);
    EXPECT_EQ(outcome.err,
              "zentrova-cli: exchange log /nonexistent/exchanges.log: No such file or directory\n");
}

}  // namespace
