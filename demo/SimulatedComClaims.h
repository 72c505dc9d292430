#pragma once

#include <map>
#include <string>

#include "platform/os/ForwardingOs.h"

namespace demo {

// `os` with COM1 and COM2 claimable although no device stands behind them, as on a PC whose
// ports hold the simulated UARTs: a claim holds the name until it is released, and a second
// claim of a held name fails, as with a real device.
class SimulatedComClaims final : public platform::ForwardingOs {
public:
    using ForwardingOs::ForwardingOs;

    platform::Handle claimComDevice(const std::string& name) override;
    bool releaseComDevice(platform::Handle handle) override;
    std::string describeClaim(const std::string& name) override;
    // The simulated names stay with the simulated unit.
    void assignComDevice(const std::string&, const std::string&) override {}
    void onClaimLost(std::function<void(const std::string& name)>) override {}

private:
    std::map<platform::Handle, std::string> held_;
    std::map<std::string, std::string> outcomes_;
    platform::Handle last_ = 0;
};

}  // namespace demo
