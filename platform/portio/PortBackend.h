#pragma once

#include <cstdint>
#include <string>

namespace platform {

// A call on the device behind the ports that the system refused, one that the line depends on:
// the call's name and the system's error. The count tells a new refusal from the last one.
struct DeviceFailure {
    std::string operation;
    int error = 0;
    unsigned count = 0;
    bool operator==(const DeviceFailure&) const = default;
};

// How TSmallPort reaches I/O ports: the real ones, or a model of them.
class PortBackend {
public:
    virtual ~PortBackend() = default;
    virtual bool open() = 0;
    virtual void close() = 0;
    virtual std::uint8_t readByte(std::uint16_t port) = 0;
    virtual void writeByte(std::uint16_t port, std::uint8_t value) = 0;
    // Waits until the device behind the UART at `base` has a byte for its receive register, or
    // `timeoutNs` is over. False, at once, where there is no device to wait on (registers of
    // a real or modelled UART, which only their line status tells about): the caller then
    // watches the line status in steps.
    virtual bool awaitReceived(std::uint16_t base, std::int64_t timeoutNs) {
        (void)base;
        (void)timeoutNs;
        return false;
    }
    // The last such refusal; a count of 0 while there has been none, as for ports without a
    // device behind them.
    virtual DeviceFailure deviceFailure() const { return {}; }
    // What the exchanges say about the line between accesses ("ask2", "late:72ms"), for the
    // traces and logs that a tracing backend keeps; one word, no spaces.
    virtual void note(const std::string& word) { (void)word; }
};

}  // namespace platform
