#pragma once

namespace platform {

// SIGTERM, SIGINT and SIGHUP, caught and handed on as bytes to read from descriptor(), so that
// the program ends on its own thread, between two of its handlers, instead of in the middle of
// one. A second signal of the same kind ends the process at once.
class TerminationSignals {
public:
    TerminationSignals();
    // Puts the default actions back.
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // Readable while a caught signal waits; -1 when none could be set up.
    int descriptor() const { return read_; }
    // The signal that arrived, 0 when none is waiting.
    int take();

    // Ends the process by `signal` with its default action, so that whoever started the
    // program sees how it ended.
    static void endBy(int signal);

private:
    int read_ = -1;
    int write_ = -1;
};

}  // namespace platform
