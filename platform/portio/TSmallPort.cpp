#include "platform/portio/TSmallPort.h"

#include <utility>

namespace platform {

TSmallPort::TSmallPort(std::unique_ptr<PortBackend> backend) : backend_(std::move(backend)) {}

TSmallPort::~TSmallPort() {
    if (opened_) {
        backend_->close();
    }
}

bool TSmallPort::Open() {
    // A failed open leaves the flag clear, so the next call tries again; after a success the
    // backend is not opened twice.
    if (!opened_) {
        opened_ = backend_->open();
    }
    return opened_;
}

std::uint8_t TSmallPort::readByte(std::uint16_t port) {
    return opened_ ? backend_->readByte(port) : 0;
}

void TSmallPort::writeByte(std::uint16_t port, std::uint8_t value) {
    if (opened_) {
        backend_->writeByte(port, value);
    }
}

bool TSmallPort::awaitReceived(std::uint16_t base, std::int64_t timeoutNs) {
    return opened_ && backend_->awaitReceived(base, timeoutNs);
}

void TSmallPort::note(const std::string& word) {
    if (opened_) {
        backend_->note(word);
    }
}

}  // namespace platform
