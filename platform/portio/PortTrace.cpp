/*
 * Turns accesses to a port backend into events, and events into short text. The tracing backend
 * forwards each read or write to the backend it owns and reports it to the sink, whose helpers all
 * build a PortEvent and pass it to the virtual record. How a read is shown depends on the access
 * before it, so one UART is remembered between calls.
 */
#include "platform/portio/PortTrace.h"

#include <cstdio>
#include <utility>

#include "device/ComPorts.h"
#include "device/Uart16550Registers.h"

namespace platform {

namespace {

using device::uart::LsrDataReady;
constexpr std::uint16_t UartSpan = device::UartRegisterCount;
constexpr std::uint16_t OffsetData = device::uart::RegData;
constexpr std::uint16_t OffsetLsr = device::uart::RegLsr;

std::string access(char kind, std::uint16_t port, std::uint8_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%c%X:%02X", kind, unsigned{port}, unsigned{value});
    return text;
}

std::string emptyRead(std::uint16_t port) {
    char text[16];
    std::snprintf(text, sizeof text, "r%X:--", unsigned{port});
    return text;
}

std::uint16_t uartOf(std::uint16_t port) {
    // Rounds down to a multiple of the span, so it finds the UART's base only where bases are such
    // multiples: with a span of 8, 0x2FD gives 0x2F8.
    return static_cast<std::uint16_t>(port - port % UartSpan);
}

}  // namespace

std::string toString(const PortEvent& event) {
    switch (event.kind) {
        case PortEvent::Kind::Write:
            return access('w', event.port, event.value);
        case PortEvent::Kind::Read:
            return event.empty ? emptyRead(event.port) : access('r', event.port, event.value);
        case PortEvent::Kind::Pause: {
            char text[16];
            std::snprintf(text, sizeof text, "p%u", event.ms);
            return text;
        }
        case PortEvent::Kind::DeviceFailure:
            return '!' + event.operation + ':' + std::to_string(event.error);
        case PortEvent::Kind::Note:
            return '#' + event.operation;
    }
    return {};
}

void PortEventSink::write(std::uint16_t port, std::uint8_t value) {
    // The values are matched to PortEvent's fields by position, here and in the helpers below, so
    // the order of those fields must not change.
    record({PortEvent::Kind::Write, port, value, 0});
}

void PortEventSink::read(std::uint16_t port, std::uint8_t value, bool empty) {
    record({PortEvent::Kind::Read, port, value, 0, empty});
}

void PortEventSink::pause(unsigned ms) {
    record({PortEvent::Kind::Pause, 0, 0, ms});
}

void PortEventSink::deviceFailure(const DeviceFailure& failure) {
    record({PortEvent::Kind::DeviceFailure, 0, 0, 0, false, failure.operation, failure.error});
}

void PortEventSink::note(const std::string& word) {
    record({PortEvent::Kind::Note, 0, 0, 0, false, word});
}

std::string PortTrace::str() const {
    std::string text;
    for (const PortEvent& event : events_) {
        if (!text.empty()) {
            text += ' ';
        }
        text += toString(event);
    }
    return text;
}

TracingPortBackend::TracingPortBackend(std::unique_ptr<PortBackend> inner, PortEventSink& trace)
    : inner_(std::move(inner)), trace_(trace) {}

bool TracingPortBackend::open() {
    return inner_->open();
}

void TracingPortBackend::close() {
    inner_->close();
}

std::uint8_t TracingPortBackend::readByte(std::uint16_t port) {
    const std::uint8_t value = inner_->readByte(port);
    const std::uint16_t uart = uartOf(port);
    // Judged before the reset below: the mark lasts for one access. After r2FD:60 a read of 2F8 is
    // empty, but a second one shows its value.
    const bool empty = emptyUart_ == uart && port - uart == OffsetData;
    trace_.read(port, value, empty);
    emptyUart_.reset();
    if (port - uart == OffsetLsr && (value & LsrDataReady) == 0) {
        emptyUart_ = uart;
    }
    recordNewDeviceFailure();
    return value;
}

void TracingPortBackend::writeByte(std::uint16_t port, std::uint8_t value) {
    // Recorded before the write is made, so that a refusal it causes comes after it in the trace.
    trace_.write(port, value);
    emptyUart_.reset();
    inner_->writeByte(port, value);
    recordNewDeviceFailure();
}

void TracingPortBackend::note(const std::string& word) {
    trace_.note(word);
    inner_->note(word);
}

void TracingPortBackend::recordNewDeviceFailure() {
    const DeviceFailure failure = inner_->deviceFailure();
    // Comparing counts reports a repeated identical error again. If the count rose by two since
    // the last access, only the latest refusal is recorded.
    if (failure.count != deviceFailuresSeen_) {
        deviceFailuresSeen_ = failure.count;
        trace_.deviceFailure(failure);
    }
}

}  // namespace platform
