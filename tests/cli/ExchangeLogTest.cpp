/*
 * Checks the exchange log that the ZENTROVA_TRACE variable switches on, in the command-line
 * program and in the window. The log is read back as timed events, whose text is compared with the
 * expected register accesses and pauses. Further tests cover a missing variable, several runs into
 * one file, and paths that cannot be opened or are no regular file. The command-line program then
 * ends with code 4 and leaves the path untouched, while the window says so and goes on.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <cstring>

#include "tests/support/ChildProcess.h"
#include "tests/support/ExchangeLogLines.h"
#include "tests/support/PseudoTerminal.h"
#include "tests/support/TempDir.h"
#include "tests/support/Traces.h"

namespace {

// The UART set to 4800 8N1 with its FIFOs, then the probe that every unit command starts with.
const std::string InitAndProbe = StartCom2Trace + " " + probeTrace(0x4F);

TEST(ExchangeLog, HoldsEveryAccessAndPauseOfACommandWithItsTime) {
    struct Case {
        std::vector<std::string> args;
        std::string frames;
    };
    // `stop` is the one command here with two frames: 0x50 with 50 and then 0x70 with 50, the same
    // bytes that a speed command for M1 and M2 would send.
    for (const Case& c : {
             Case{{"speed", "M1", "30"}, frameTrace(0x50, 30, 0)},
             Case{{"speed", "M2", "99"}, frameTrace(0x70, 99, 0)},
             Case{{"stop"}, frameTrace(0x50, 50, 0) + " " + frameTrace(0x70, 50, 0)},
             Case{{"lock"}, LockTrace},
             Case{{"unlock"}, UnlockTrace},
         }) {
        // A directory for each case, because the log is appended to and would otherwise still hold
        // the case before.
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
        // Starts at 1 since each event is compared with the one before it. For a pause that
        // difference is its length, so "p5" must come at least 5 ms after its predecessor.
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
    // The whole text is compared, so the second run must repeat the UART set-up and the probe and
    // must not overwrite the first. The runs differ in one byte, 41 for lock and 61 for unlock.
    const std::string text = EventsText(ReadExchangeLog(path, nullptr));
    EXPECT_EQ(text, InitAndProbe + " w2F8:41 p5 w2F8:00 p5 w2F8:00 p5 " + InitAndProbe +
                        " w2F8:61 p5 w2F8:00 p5 w2F8:00 p5");
}

TEST(ExchangeLog, ThatCannotBeOpenedStopsTheCommandBeforeTheLine) {
    const Outcome outcome = RunProgram(ZENTROVA_CLI, {"--demo", "lock"},
                                       {{"ZENTROVA_TRACE", "/nonexistent/exchanges.log"}});
    EXPECT_EQ(outcome.exitCode, 4);
    // This is all that standard error holds, so the command reports nothing of an exchange before
    // it stops.
    EXPECT_EQ(outcome.err,
              "zentrova-cli: exchange log /nonexistent/exchanges.log: No such file or directory\n");
}

// Each of these once hung the program in its open, held it up mid-frame or wrote the log's text
// onto a line.
TEST(ExchangeLog, ThatIsNoRegularFileIsRefusedBeforeTheLineAndGetsNothing) {
    TempDir dir;
    const std::string fifo = dir.file("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    const std::string heldFifo = dir.file("held-fifo");
    ASSERT_EQ(mkfifo(heldFifo.c_str(), 0644), 0);
    // Opening a FIFO for writing waits until it has a reader. This one has a reader, so an open
    // would succeed at once, while the other FIFO has none and would block. O_NONBLOCK lets this
    // open return although there is no writer yet.
    const int reader = ::open(heldFifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    const std::string socketPath = dir.file("socket");
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The structure was zeroed and one byte is held back, so the path stays terminated.
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
    // Binding creates the socket's entry in the directory. Nothing connects to it, so there is no
    // need to listen.
    ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    PseudoTerminal terminal;

    struct Case {
        std::string path;
        std::string kind;
    };
    // An empty name given to the directory helper stands for the directory itself.
    for (const Case& c : {Case{fifo, "a FIFO"}, Case{heldFifo, "a FIFO"},
                          Case{socketPath, "a socket"}, Case{terminal.path(), "a device"},
                          Case{"/dev/null", "a device"}, Case{dir.file(""), "a directory"}}) {
        const Outcome outcome =
            RunProgram(ZENTROVA_CLI, {"--demo", "lock"}, {{"ZENTROVA_TRACE", c.path}});
        EXPECT_EQ(outcome.exitCode, 4) << c.path;
        EXPECT_EQ(outcome.err, "zentrova-cli: exchange log " + c.path + ": " + c.kind +
                                   ", not a regular file\n");
    }
    EXPECT_EQ(terminal.received(), std::vector<std::uint8_t>{});
    char byte = 0;
    // Zero means end of file: no writer is left and nothing is waiting. Text written by the
    // program would still be there, because this reader kept the FIFO open throughout, and the
    // read would return 1.
    EXPECT_EQ(::read(reader, &byte, 1), 0);
    ::close(reader);
    ::close(listener);
}

TEST(ExchangeLog, ThatTheWindowCannotUseIsSaidAndTheWindowRunsWithoutIt) {
    TempDir dir;
    const std::string fifo = dir.file("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    const std::string errPath = dir.file("err");
    // Created before the start, so the file exists from the first poll on. The parent closes its
    // own copies of both descriptors once the child has them.
    const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const int quiet = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    const pid_t demo =
        Spawn(ZENTROVA_DEMO, {}, {{"ZENTROVA_TRACE", fifo}, {"QT_QPA_PLATFORM", "offscreen"}},
              quiet, err);
    ::close(quiet);
    ::close(err);
    ASSERT_GT(demo, 0);
    const std::string said =
        "zentrova: exchange log " + fifo + ": a FIFO, not a regular file; going on without it\n";
    std::string text;
    // Waits up to 1000 times 10 ms, about 10 s, and stops as soon as the message is there. The
    // file is read afresh each time, because the message may arrive in pieces.
    for (int i = 0; i < 1000 && text.find(said) == std::string::npos; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const std::vector<std::uint8_t> bytes = TempDir::read(errPath);
        text.assign(bytes.begin(), bytes.end());
    }
    int status = 0;
    // Still running: it went on without the log.
    EXPECT_EQ(waitpid(demo, &status, WNOHANG), 0);
    // Ended and reaped before the text is judged, so a missing message does not leave a window
    // running.
    kill(demo, SIGTERM);
    waitpid(demo, nullptr, 0);
    EXPECT_NE(text.find(said), std::string::npos) << text;
}

}  // namespace
