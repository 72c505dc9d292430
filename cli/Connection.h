#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "cli/ExchangeWords.h"
#include "cli/LineLog.h"
#include "cli/Options.h"
#include "demo/DemoHardware.h"
#include "link/Exchanges.h"
#include "platform/os/ExchangeGuardedOs.h"
#include "platform/os/SystemOs.h"
#include "platform/portio/ExchangeLog.h"
#include "platform/portio/TSmallPort.h"

namespace cli {

// The line a command talks over, set up as the window's start-up does: the port access opened,
// the COM device claimed, the UART programmed; with the logs that the options and
// ZENTROVA_TRACE ask for. Released when it goes. Throws Failure.
class Connection {
public:
    explicit Connection(const Options& options);
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    devlink::Wire wire() { return {*smallPort_, exchangeOs_, base_}; }
    // The device as messages name it.
    const std::string& name() const { return name_; }

    // Probes the unit; a unit that does not answer "O" fails with ExitUnit.
    void requireUnit();
    // Called after an exchange: a device that has gone away fails with ExitNoDevice, its cause
    // and `stoppedAt` ("at address 7 of 128: ..."), which says what the unit was left with.
    void requireDevice(const std::string& stoppedAt);
    // Called between two exchanges: as requireDevice(), and once a termination signal has
    // come, throws Interrupted with `stoppedAt`.
    void betweenExchanges(const std::string& stoppedAt);

private:
    void claim(const std::string& comName, const std::string& device);
    void openLogs(const Options& options);

    std::unique_ptr<platform::ExchangeLog> log_;
    std::unique_ptr<platform::ExchangeLog> lineLogFile_;
    std::unique_ptr<LineLog> lineLog_;
    std::unique_ptr<platform::ExchangeLog> verbose_;
    std::unique_ptr<ExchangeWords> words_;
    platform::PortEventFanOut sinks_;
    std::unique_ptr<demo::DemoHardware> demo_;
    platform::SystemOs os_;
    platform::ExchangeGuardedOs exchangeOs_{os_};
    std::string comName_;
    bool deviceLost_ = false;
    std::unique_ptr<platform::TSmallPort> smallPort_;
    std::uint16_t base_ = 0;
    std::string name_;
};

}  // namespace cli
