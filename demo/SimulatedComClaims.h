#pragma once

#include <map>
#include <string>

#include "platform/os/Os.h"

namespace demo {

// `os` with COM1 and COM2 claimable although no device stands behind them, as on a PC whose
// ports hold the simulated UARTs: a claim holds the name until it is released, and a second
// claim of a held name fails, as with a real device.
class SimulatedComClaims final : public platform::Os {
public:
    explicit SimulatedComClaims(platform::Os& os) : os_(os) {}

    unsigned platformId() override { return os_.platformId(); }
    unsigned systemDirectory(char* buffer, unsigned size) override {
        return os_.systemDirectory(buffer, size);
    }
    std::string executableDirectory() override { return os_.executableDirectory(); }
    bool copyFile(const std::string& source, const std::string& target) override {
        return os_.copyFile(source, target);
    }
    platform::Handle claimComDevice(const std::string& name) override;
    bool releaseComDevice(platform::Handle handle) override;
    std::string describeClaim(const std::string& name) override;
    // The simulated names stay with the simulated unit.
    void assignComDevice(const std::string&, const std::string&) override {}
    void onClaimLost(std::function<void(const std::string& name)>) override {}
    void Sleep(unsigned ms) override { os_.Sleep(ms); }
    std::int64_t monotonicNs() override { return os_.monotonicNs(); }
    bool enterRealtime() override { return os_.enterRealtime(); }
    void leaveRealtime() override { os_.leaveRealtime(); }
    std::unique_ptr<platform::SerialPortMap> openSerialPortMap() override {
        return os_.openSerialPortMap();
    }

private:
    platform::Os& os_;
    std::map<platform::Handle, std::string> held_;
    std::map<std::string, std::string> outcomes_;
    platform::Handle last_ = 0;
};

}  // namespace demo
