#pragma once

namespace platform {

// SIGTERM, SIGINT and SIGHUP (on Windows Ctrl+C and the console's close), caught and handed on,
// so that the program ends on its own thread, between two of its exchanges, instead of in the
// middle of a frame. A second signal ends the process at once, but never inside an exchange:
// the frame on the line is finished first, as the unit would otherwise execute half of it.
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
    // The first signal that arrived, 0 while none has; it stays.
    static int caught();

    // Ends the process by `signal` with its default action, so that whoever started the
    // program sees how it ended.
    static void endBy(int signal);

    // Held for the whole of an exchange on the line.
    class Exchange {
    public:
        Exchange();
        // Ends the process now if a second signal came meanwhile.
        ~Exchange();
        Exchange(const Exchange&) = delete;
        Exchange& operator=(const Exchange&) = delete;
    };

private:
    int read_ = -1;
    int write_ = -1;
};

}  // namespace platform
