#include <windows.h>

#include <atomic>
#include <csignal>

#include "platform/os/TerminationSignals.h"

namespace platform {

namespace {

// How a console program that Ctrl+C ended exits.
constexpr UINT EndedByControlC = 0xC000013A;
std::atomic<int> first{0};
std::atomic<int> second{0};
std::atomic<int> exchanges{0};

// Runs on a thread of its own. The system ends the process once a close, log-off or shutdown
// event returns, so those wait here for the program to end itself.
BOOL WINAPI onControl(DWORD event) {
    const bool interrupt = event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT;
    const int signal = interrupt ? SIGINT : SIGTERM;
    int none = 0;
    if (!first.compare_exchange_strong(none, signal)) {
        second.store(signal);
        if (exchanges.load() == 0) {
            TerminationSignals::endBy(signal);
        }
    }
    while (!interrupt) {
        ::Sleep(INFINITE);
    }
    return TRUE;
}

}  // namespace

TerminationSignals::TerminationSignals() {
    SetConsoleCtrlHandler(onControl, TRUE);
}

TerminationSignals::~TerminationSignals() {
    SetConsoleCtrlHandler(onControl, FALSE);
}

// Nothing waits to be read here: the program asks caught() between its exchanges.
int TerminationSignals::take() {
    return 0;
}

int TerminationSignals::caught() {
    return first.load();
}

void TerminationSignals::endBy(int) {
    ExitProcess(EndedByControlC);
}

TerminationSignals::Exchange::Exchange() {
    exchanges.fetch_add(1);
}

TerminationSignals::Exchange::~Exchange() {
    if (exchanges.fetch_sub(1) == 1) {
        if (const int signal = second.load(); signal != 0) {
            endBy(signal);
        }
    }
}

}  // namespace platform
