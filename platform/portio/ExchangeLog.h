#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/portio/PortBackend.h"
#include "platform/portio/PortTrace.h"

namespace platform {

// The log for troubleshooting a line: one line per port access or pause, its monotonic time in
// seconds and the event as traces show it ("4711.020135 w2F8:45"). The exchanges only hand
// their lines over; a thread of the log's own writes them, so that a slow disk never stretches
// a pause inside a frame. Each line reaches a file within BatchDelay of happening, so a
// program that dies leaves every event up to its last ones in the log; standard error, which
// someone watches, gets each line at once.
class ExchangeLog final : public PortEventSink {
public:
    using MonotonicNs = std::function<std::int64_t()>;

    // Appends to `path`, creating it, after a line that names the process. Only a regular file
    // will do: a FIFO could hold the program up and a terminal could be the unit's own line.
    // Throws std::runtime_error with the path and the reason (std::system_error with the
    // system's).
    ExchangeLog(const std::string& path, MonotonicNs now);
    // The same lines on standard error, without the line that names the process.
    static std::unique_ptr<ExchangeLog> onStandardError(MonotonicNs now);
    // Writes what is left.
    ~ExchangeLog() override;
    ExchangeLog(const ExchangeLog&) = delete;
    ExchangeLog& operator=(const ExchangeLog&) = delete;

    void record(const PortEvent& event) override;
    // A line of the program's own, after the time as events have it.
    void timed(const std::string& text);
    // A line of the program's own, as it is.
    void line(const std::string& text);

    // How long the lines of one batch wait for the rest of it.
    static constexpr std::chrono::milliseconds BatchDelay{20};

private:
    ExchangeLog(int fd, bool owned, std::chrono::milliseconds batchDelay, MonotonicNs now);
    void writeOut();

    int fd_;
    bool owned_;
    std::chrono::milliseconds batchDelay_;
    MonotonicNs now_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::string pending_;
    bool closing_ = false;
    std::thread writer_;
};

// The log that ZENTROVA_TRACE names; none when it is unset or empty.
std::unique_ptr<ExchangeLog> ExchangeLogFromEnvironment(ExchangeLog::MonotonicNs now);

// `backend` with every access recorded in `log`; `onSleep` is set to record each pause.
std::unique_ptr<PortBackend> LogExchanges(std::unique_ptr<PortBackend> backend, PortEventSink& log,
                                          std::function<void(unsigned ms)>& onSleep);

}  // namespace platform
