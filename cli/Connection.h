#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "cli/Options.h"
#include "demo/DemoHardware.h"
#include "link/Exchanges.h"
#include "platform/os/SystemOs.h"
#include "platform/portio/ExchangeLog.h"
#include "platform/portio/TSmallPort.h"

namespace cli {

// The line a command talks over, set up as the window's start-up does: the port access opened,
// the COM device claimed, the UART programmed. Released when it goes. Throws Failure.
class Connection {
public:
    explicit Connection(const LinkChoice& choice);
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    devlink::Wire wire() { return {*smallPort_, os_, base_}; }
    // The device as messages name it.
    const std::string& name() const { return name_; }

    // Probes the unit; a unit that does not answer "O" fails with ExitUnit.
    void requireUnit();

private:
    void claim(const std::string& comName, const std::string& device);

    std::unique_ptr<platform::ExchangeLog> log_;
    std::unique_ptr<demo::DemoHardware> demo_;
    platform::SystemOs os_;
    std::unique_ptr<platform::TSmallPort> smallPort_;
    std::uint16_t base_ = 0;
    std::string name_;
};

}  // namespace cli
