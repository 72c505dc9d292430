#include "platform/portio/PortTrace.h"

#include <cstdio>
#include <utility>

namespace platform {

namespace {

std::string access(char kind, std::uint16_t port, std::uint8_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%c%X:%02X", kind, unsigned{port}, unsigned{value});
    return text;
}

}  // namespace

std::string toString(const PortEvent& event) {
    switch (event.kind) {
        case PortEvent::Kind::Write:
            return access('w', event.port, event.value);
        case PortEvent::Kind::Read:
            return access('r', event.port, event.value);
        case PortEvent::Kind::Pause: {
            char text[16];
            std::snprintf(text, sizeof text, "p%u", event.ms);
            return text;
        }
    }
    return {};
}

void PortTrace::write(std::uint16_t port, std::uint8_t value) {
    events_.push_back({PortEvent::Kind::Write, port, value, 0});
}

void PortTrace::read(std::uint16_t port, std::uint8_t value) {
    events_.push_back({PortEvent::Kind::Read, port, value, 0});
}

void PortTrace::pause(unsigned ms) {
    events_.push_back({PortEvent::Kind::Pause, 0, 0, ms});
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

TracingPortBackend::TracingPortBackend(std::unique_ptr<PortBackend> inner, PortTrace& trace)
    : inner_(std::move(inner)), trace_(trace) {}

bool TracingPortBackend::open() {
    return inner_->open();
}

void TracingPortBackend::close() {
    inner_->close();
}

std::uint8_t TracingPortBackend::readByte(std::uint16_t port) {
    const std::uint8_t value = inner_->readByte(port);
    trace_.read(port, value);
    return value;
}

void TracingPortBackend::writeByte(std::uint16_t port, std::uint8_t value) {
    trace_.write(port, value);
    inner_->writeByte(port, value);
}

}  // namespace platform
