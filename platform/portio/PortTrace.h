#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/portio/PortBackend.h"

namespace platform {

// One step on the wire as the program made it: a port write, a port read with its result, or a
// pause. Written compactly as "w2F8:45", "r2FA:C1", "p5"; a read of the receive register that
// the line status had just shown empty as "r2F8:--", since its value is no received byte. A
// refused call on the device behind the ports follows the access that made it, as
// "!tcsetattr:5" (the call and the system's error number). What the exchanges note about the
// line is a word behind "#": "#ask2" where a frame goes out a second time.
struct PortEvent {
    enum class Kind { Write, Read, Pause, DeviceFailure, Note };
    Kind kind;
    std::uint16_t port = 0;
    std::uint8_t value = 0;
    unsigned ms = 0;
    bool empty = false;
    std::string operation{};
    int error = 0;
    bool operator==(const PortEvent&) const = default;
};

std::string toString(const PortEvent& event);

// Where traced events go: kept for a test, or written to the exchange log.
class PortEventSink {
public:
    virtual ~PortEventSink() = default;
    virtual void record(const PortEvent& event) = 0;
    void write(std::uint16_t port, std::uint8_t value);
    void read(std::uint16_t port, std::uint8_t value, bool empty = false);
    void pause(unsigned ms);
    void deviceFailure(const DeviceFailure& failure);
    void note(const std::string& word);
};

class PortTrace final : public PortEventSink {
public:
    void record(const PortEvent& event) override { events_.push_back(event); }
    void clear() { events_.clear(); }
    const std::vector<PortEvent>& events() const { return events_; }
    // All events, space-separated.
    std::string str() const;

private:
    std::vector<PortEvent> events_;
};

// Hands every event on to each of several sinks, in order.
class PortEventFanOut final : public PortEventSink {
public:
    void add(PortEventSink& sink) { sinks_.push_back(&sink); }
    bool empty() const { return sinks_.empty(); }
    void record(const PortEvent& event) override {
        for (PortEventSink* sink : sinks_) {
            sink->record(event);
        }
    }

private:
    std::vector<PortEventSink*> sinks_;
};

// Records every access to a backend into a sink.
class TracingPortBackend final : public PortBackend {
public:
    TracingPortBackend(std::unique_ptr<PortBackend> inner, PortEventSink& trace);
    bool open() override;
    void close() override;
    std::uint8_t readByte(std::uint16_t port) override;
    void writeByte(std::uint16_t port, std::uint8_t value) override;
    bool awaitReceived(std::uint16_t base, std::int64_t timeoutNs) override {
        return inner_->awaitReceived(base, timeoutNs);
    }
    DeviceFailure deviceFailure() const override { return inner_->deviceFailure(); }
    void note(const std::string& word) override;

private:
    void recordNewDeviceFailure();

    std::unique_ptr<PortBackend> inner_;
    PortEventSink& trace_;
    unsigned deviceFailuresSeen_ = 0;
    // The UART whose line status was the last access and showed no received byte.
    std::optional<std::uint16_t> emptyUart_;
};

}  // namespace platform
