/*
 * Builds the line in one pass of the constructor: the logs first, then a port backend for the
 * chosen link, wrapped for logging if anything listens, then the port opened, the device claimed
 * and the UART programmed. A step that fails throws, and the members built so far are released in
 * reverse order. A claim lost later only sets deviceLost_; commands learn of it when they call
 * requireDevice() or betweenExchanges() around their exchanges.
 */
#include "cli/Connection.h"

#include <cerrno>
#include <stdexcept>

#include "cli/ExitCodes.h"
#include "cli/Failure.h"
#include "cli/Interrupted.h"
#include "cli/PortRoute.h"
#include "core/HexByte.h"
#include "device/ComPorts.h"
#include "device/UnitProtocol.h"
#include "platform/os/TerminationSignals.h"

namespace cli {

namespace {

constexpr const char* Com1 = "COM1:";
constexpr const char* Com2 = "COM2:";

// Runs in the initializer list, ahead of the constructor's own switch, because os_ is built from
// the result. A --device path stands in for COM2, which is why that case later keeps the default
// comName and ends up with Com2Base.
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

}  // namespace

Connection::Connection(const Options& options) : os_(devicesFor(options.link)) {
    const LinkChoice& choice = options.link;
    openLogs(options);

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
    // Has to happen before the backend is moved into smallPort_. Without sinks the backend is used
    // bare.
    if (!sinks_.empty()) {
        backend = platform::LogExchanges(std::move(backend), sinks_, os_.onSleep);
    }
    smallPort_ = std::make_unique<platform::TSmallPort>(std::move(backend));
    base_ = comName == Com1 ? device::Com1Base : device::Com2Base;
    comName_ = comName;
    // The handler keeps `this`, which stays valid because a Connection can be neither copied nor
    // moved.
    os_.onClaimLost([this](const std::string&) { deviceLost_ = true; });

    // An errno seen after a failed Open() is then not a leftover from setting up the logs.
    errno = 0;
    if (!smallPort_->Open()) {
        throw Failure(ExitNoDevice, PortAccessRefusal(choice.com, base_));
    }
    // The demo has no entry in devicesFor(), so there is no device to claim.
    if (choice.kind != LinkChoice::Kind::Demo) {
        claim(comName, name_);
    }
    devlink::StartLine(wire());
}

void Connection::openLogs(const Options& options) {
    const auto now = [this] { return os_.monotonicNs(); };
    try {
        log_ = platform::ExchangeLogFromEnvironment(now);
    } catch (const std::runtime_error& error) {
        throw Failure(ExitFile, std::string("exchange log ") + error.what());
    }
    if (!options.lineLog.empty()) {
        try {
            lineLogFile_ = std::make_unique<platform::ExchangeLog>(options.lineLog, now);
        } catch (const std::runtime_error& error) {
            throw Failure(ExitFile, std::string("line log ") + error.what());
        }
        lineLog_ = std::make_unique<LineLog>(*lineLogFile_);
    }
    // Level 1 feeds only words_; level 2 adds the port events themselves, written to the same
    // standard error log.
    if (options.verbosity > 0) {
        verbose_ = platform::ExchangeLog::onStandardError(now);
        words_ = std::make_unique<ExchangeWords>(*verbose_);
    }
    for (platform::PortEventSink* sink :
         {static_cast<platform::PortEventSink*>(log_.get()),
          static_cast<platform::PortEventSink*>(lineLog_.get()),
          static_cast<platform::PortEventSink*>(options.verbosity > 1 ? verbose_.get() : nullptr),
          static_cast<platform::PortEventSink*>(words_.get())}) {
        if (sink != nullptr) {
            sinks_.add(*sink);
        }
    }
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
    // Comes before the reply is judged, so that a lost device or a signal is not reported as a
    // unit that stays silent.
    betweenExchanges("after the probe: nothing else was sent to the unit");
    if (reply.answer() != device::ProbeAnswer) {
        throw Failure(ExitUnit, name_ + ": the unit does not answer the probe (" +
                                    (reply.clean() ? "answered " + core::HexByte(reply.byte)
                                                   : devlink::ReplyText(reply)) +
                                    ")");
    }
}

void Connection::requireDevice(const std::string& stoppedAt) {
    if (deviceLost_) {
        throw Failure(ExitNoDevice, os_.describeClaim(comName_) + "; stopped " + stoppedAt);
    }
}

void Connection::betweenExchanges(const std::string& stoppedAt) {
    // The device is checked first, so its loss is what gets reported when a signal has come as
    // well.
    requireDevice(stoppedAt);
    if (const int signal = platform::TerminationSignals::caught(); signal != 0) {
        throw Interrupted(signal, "interrupted " + stoppedAt);
    }
}

}  // namespace cli
