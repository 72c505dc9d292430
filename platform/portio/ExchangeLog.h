#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/portio/PortBackend.h"
#include "platform/portio/PortTrace.h"

namespace platform {

// The log for troubleshooting a line: one line per port access or pause, its monotonic time in
// seconds and the event as traces show it ("4711.020135 w2F8:45"). Each line reaches the file
// as it happens, so a program that dies leaves every event up to its last one in the log.
class ExchangeLog final : public PortEventSink {
public:
    using MonotonicNs = std::function<std::int64_t()>;

    // Appends to `path`, creating it, after a line that names the process. Throws
    // std::system_error with the system's reason.
    ExchangeLog(const std::string& path, MonotonicNs now);
    ~ExchangeLog() override;
    ExchangeLog(const ExchangeLog&) = delete;
    ExchangeLog& operator=(const ExchangeLog&) = delete;

    void record(const PortEvent& event) override;

private:
    void append(const std::string& line);

    int fd_;
    MonotonicNs now_;
};

// The log that ZENTROVA_TRACE names; none when it is unset or empty.
std::unique_ptr<ExchangeLog> ExchangeLogFromEnvironment(ExchangeLog::MonotonicNs now);

// `backend` with every access recorded in `log`; `onSleep` is set to record each pause.
std::unique_ptr<PortBackend> LogExchanges(std::unique_ptr<PortBackend> backend, ExchangeLog& log,
                                          std::function<void(unsigned ms)>& onSleep);

}  // namespace platform
