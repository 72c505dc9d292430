#include <windows.h>

#include <csignal>

#include "platform/os/SignalArrival.h"
#include "platform/os/TerminationSignals.h"

namespace platform {

namespace {

// How a console program that Ctrl+C ended exits.
constexpr UINT EndedByControlC = 0xC000013A;

// Runs on a thread of its own. The system ends the process once a close, log-off or shutdown
// event returns, so those wait here for the program to end itself.
BOOL WINAPI onControl(DWORD event) {
    const bool interrupt = event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT;
    SignalArrived(interrupt ? SIGINT : SIGTERM);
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

void TerminationSignals::endBy(int) {
    ExitProcess(EndedByControlC);
}

}  // namespace platform
