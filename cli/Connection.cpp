#include "cli/Connection.h"

#include <cerrno>
#include <cstdio>
#include <stdexcept>
#include <system_error>

#include "cli/ExitCodes.h"
#include "cli/Failure.h"
#include "cli/PortRoute.h"
#include "device/ComPorts.h"
#include "device/UnitProtocol.h"
#include "link/Uart.h"

namespace cli {

namespace {

constexpr const char* Com1 = "COM1:";
constexpr const char* Com2 = "COM2:";

platform::ComDeviceAssignment devicesFor(const LinkChoice& choice) {
    switch (choice.kind) {
        case LinkChoice::Kind::Device:
            return {{Com2, choice.device}};
        case LinkChoice::Kind::Port:
            return PortComDevices();
        case LinkChoice::Kind::Demo:
        case LinkChoice::Kind::None:
            break;
    }
    return {};
}

std::string hex(std::uint8_t value) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", unsigned{value});
    return text;
}

}  // namespace

Connection::Connection(const LinkChoice& choice) : os_(devicesFor(choice)) {
    try {
        log_ = platform::ExchangeLogFromEnvironment([this] { return os_.monotonicNs(); });
    } catch (const std::system_error& error) {
        throw Failure(ExitFile, std::string("exchange log ") + error.what());
    }

    std::unique_ptr<platform::PortBackend> backend;
    std::string comName = Com2;
    switch (choice.kind) {
        case LinkChoice::Kind::Device:
            name_ = choice.device;
            backend = SerialDriverAccess(os_);
            break;
        case LinkChoice::Kind::Port:
            comName = choice.com + ":";
            name_ = os_.comDevice(comName);
            backend = PortAccess(os_);
            break;
        case LinkChoice::Kind::Demo:
            name_ = "demo unit";
            demo_ = std::make_unique<demo::DemoHardware>();
            backend = demo_->portBackend();
            break;
        case LinkChoice::Kind::None:
            throw std::invalid_argument("a connection needs a line");
    }
    if (log_) {
        backend = platform::LogExchanges(std::move(backend), *log_, os_.onSleep);
    }
    smallPort_ = std::make_unique<platform::TSmallPort>(std::move(backend));
    base_ = comName == Com1 ? device::Com1Base : device::Com2Base;

    errno = 0;
    if (!smallPort_->Open()) {
        throw Failure(ExitNoDevice, PortAccessRefusal(choice.com, base_));
    }
    if (choice.kind != LinkChoice::Kind::Demo) {
        claim(comName, name_);
    }
    devlink::InitUart(*smallPort_, base_);
}

void Connection::claim(const std::string& comName, const std::string& device) {
    if (os_.claimComDevice(comName) == platform::InvalidHandle) {
        // The claim names the device and the system's reason itself.
        const std::string cause = os_.describeClaim(comName);
        throw Failure(ExitNoDevice, cause.empty() ? device + ": cannot claim the device" : cause);
    }
}

void Connection::requireUnit() {
    const devlink::Reply reply = devlink::ProbeExchange(wire());
    if (reply.answer() != device::ProbeAnswer) {
        throw Failure(
            ExitUnit,
            name_ + ": the unit does not answer the probe (" +
                (reply.clean() ? "answered " + hex(reply.byte) : devlink::ReplyText(reply)) + ")");
    }
}

}  // namespace cli
