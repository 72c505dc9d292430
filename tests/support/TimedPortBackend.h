#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "core/Clock.h"
#include "platform/portio/PortBackend.h"

// A read, a write or a reply wait on a backend, with its start and end on the steady clock.
struct TimedAccess {
    enum class Kind { Read, Write, Wait };
    Kind kind;
    std::uint16_t port;  // a wait's: the UART's base
    std::uint8_t value;  // read or written; 0 for a wait
    std::int64_t startNs;
    std::int64_t endNs;
};

// What a bench keeps of the accesses.
class TimedAccessSink {
public:
    virtual ~TimedAccessSink() = default;
    // Just before the call, for what is measured around it (the thread's context switches).
    virtual void starting(TimedAccess::Kind kind) { (void)kind; }
    virtual void ended(const TimedAccess& access) = 0;
};

// Hands every call on to the backend below and each access, timed, to the sink: where a
// transfer's time goes on the real clock.
class TimedPortBackend final : public platform::PortBackend {
public:
    TimedPortBackend(std::unique_ptr<platform::PortBackend> inner, TimedAccessSink& sink)
        : inner_(std::move(inner)), sink_(sink) {}
    bool open() override { return inner_->open(); }
    void close() override { inner_->close(); }
    std::uint8_t readByte(std::uint16_t port) override;
    void writeByte(std::uint16_t port, std::uint8_t value) override;
    bool awaitReceived(std::uint16_t base, std::int64_t timeoutNs) override;
    platform::DeviceFailure deviceFailure() const override { return inner_->deviceFailure(); }
    void note(const std::string& word) override { inner_->note(word); }

private:
    std::unique_ptr<platform::PortBackend> inner_;
    TimedAccessSink& sink_;
    core::SteadyClock clock_;
};
