/*
 * Turns the first caught signal into one byte on a non-blocking pipe, which the program's thread
 * can wait on and take() empties. The handler gets no object, so it reaches the pipe through a
 * file-level descriptor.
 */
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "platform/os/SignalArrival.h"
#include "platform/os/TerminationSignals.h"

namespace platform {

namespace {

constexpr int Caught[] = {SIGTERM, SIGINT, SIGHUP};
int writeEnd = -1;

void onSignal(int signal) {
    // The write may change errno, which the interrupted code may be about to read.
    const int saved = errno;
    if (SignalArrived(signal)) {
        const unsigned char byte = static_cast<unsigned char>(signal);
        // A full pipe already holds a request to end; nothing is lost.
        [[maybe_unused]] const ssize_t written = ::write(writeEnd, &byte, 1);
    }
    errno = saved;
}

}  // namespace

TerminationSignals::TerminationSignals() {
    // A file-size limit then fails a write with its error instead of ending the program.
    ::signal(SIGXFSZ, SIG_IGN);
    int ends[2];
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
        return;
    }
    read_ = ends[0];
    write_ = ends[1];
    writeEnd = write_;
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    for (int signal : Caught) {
        // Blocks all three while the handler runs, so that handlers do not nest on a thread.
        sigaddset(&action.sa_mask, signal);
    }
    action.sa_flags = SA_RESTART;
    for (int signal : Caught) {
        sigaction(signal, &action, nullptr);
    }
}

TerminationSignals::~TerminationSignals() {
    for (int signal : Caught) {
        ::signal(signal, SIG_DFL);
    }
    if (read_ >= 0) {
        writeEnd = -1;
        ::close(read_);
        ::close(write_);
    }
}

int TerminationSignals::take() {
    unsigned char byte = 0;
    return read_ >= 0 && ::read(read_, &byte, 1) == 1 ? byte : 0;
}

void TerminationSignals::endBy(int signal) {
    ::signal(signal, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    // When called from the handler, the signal is still blocked there, and raise would leave it
    // pending until the handler returned.
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    raise(signal);
}

}  // namespace platform
