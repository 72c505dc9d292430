/*
 * Checks how platform::TerminationSignals treats a first and a second signal, both outside an
 * exchange and in the middle of a frame. A second signal ends the process, so each case runs in a
 * forked child that reports through a pipe. Text written before the child dies stays readable, so
 * the parent can compare how far it got with the signal that ended it.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

#include "link/Exchanges.h"
#include "platform/os/ExchangeGuardedOs.h"
#include "platform/os/TerminationSignals.h"
#include "platform/portio/TSmallPort.h"
#include "tests/support/ScriptedOs.h"

namespace {

// What a child process said on its way, and the signal that ended it (0 when it exited).
struct Ending {
    std::string said;
    int signal = 0;
};

Ending inChild(const std::function<void(int out)>& body) {
    int ends[2];
    if (::pipe(ends) != 0) {
        return {};
    }
    const pid_t child = fork();
    if (child == 0) {
        ::close(ends[0]);
        body(ends[1]);
        // _exit skips the exit handlers and the buffered output that the child copied from the
        // test process, which would otherwise run or be written twice.
        _exit(0);
    }
    ::close(ends[1]);
    Ending ending;
    char buffer[256];
    // Reading ends when no write end is left open, which is why the parent closed its own first.
    // The pipe is drained before waitpid, because a child blocked on a full pipe would never exit.
    for (ssize_t n = 0; (n = ::read(ends[0], buffer, sizeof buffer)) > 0;) {
        ending.said.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ending.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return ending;
}

void say(int out, const std::string& text) {
    [[maybe_unused]] const ssize_t written = ::write(out, text.data(), text.size());
}

// Port writes straight into the child's pipe, so that they are there however it ends.
class SaidPorts final : public platform::PortBackend {
public:
    explicit SaidPorts(int out) : out_(out) {}
    bool open() override { return true; }
    void close() override {}
    std::uint8_t readByte(std::uint16_t) override { return 0; }
    void writeByte(std::uint16_t port, std::uint8_t value) override {
        char text[16];
        std::snprintf(text, sizeof text, "w%X:%02X ", unsigned{port}, unsigned{value});
        say(out_, text);
    }

private:
    int out_;
};

TEST(TerminationSignals, TheFirstSignalIsHandedOnAndASecondOneEndsTheProcessAtOnce) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        const Ending ending = inChild([signal](int out) {
            platform::TerminationSignals termination;
            raise(signal);
            say(out, "caught " + std::to_string(termination.take() == signal) + " " +
                         std::to_string(platform::TerminationSignals::caught() == signal));
            // The second signal is SIGTERM in each round, also after a first SIGTERM, so the same
            // signal twice is covered. " survived" must not appear in the text.
            raise(SIGTERM);
            say(out, " survived");
        });
        EXPECT_EQ(ending.said, "caught 1 1") << signal;
        EXPECT_EQ(ending.signal, SIGTERM) << signal;
    }
}

TEST(TerminationSignals, ASecondSignalInsideAFrameEndsTheProcessOnceTheFrameIsOver) {
    const Ending ending = inChild([](int out) {
        platform::TerminationSignals termination;
        raise(SIGTERM);
        platform::ScriptedOs scripted;
        int pauses = 0;
        scripted.onSleep = [&](unsigned ms) {
            say(out, "p" + std::to_string(ms) + " ");
            // The second signal arrives in the first pause, when one of the frame's three bytes
            // has been written. It differs from the first signal, so the ending shows which of the
            // two took effect.
            if (++pauses == 1) {
                raise(SIGINT);
            }
        };
        platform::ExchangeGuardedOs os(scripted);
        platform::TSmallPort port(std::make_unique<SaidPorts>(out));
        port.Open();
        const devlink::Wire wire{port, os, 0x2F8};
        devlink::SendKeypadLock(wire);
        say(out, "next ");
        devlink::SendKeypadUnlock(wire);
    });
    // All three bytes and the last pause come out although the signal came after the first byte.
    // The process then ends before "next " is said, so the unlock frame is never begun.
    EXPECT_EQ(ending.said, "w2F8:41 p5 w2F8:00 p5 w2F8:00 p5 ");
    EXPECT_EQ(ending.signal, SIGINT);
}

}  // namespace
