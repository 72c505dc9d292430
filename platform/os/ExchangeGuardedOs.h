#pragma once

#include <optional>

#include "platform/os/Os.h"
#include "platform/os/TerminationSignals.h"

namespace platform {

// `os` as the exchanges should see it: each exchange, which runs between enterRealtime() and
// leaveRealtime(), holds off a second termination signal until its frame is over. The
// exchanges get real-time priority exactly where `os` gives it.
class ExchangeGuardedOs final : public Os {
public:
    explicit ExchangeGuardedOs(Os& os) : os_(os) {}

    unsigned platformId() override { return os_.platformId(); }
    unsigned systemDirectory(char* buffer, unsigned size) override {
        return os_.systemDirectory(buffer, size);
    }
    std::string executableDirectory() override { return os_.executableDirectory(); }
    bool copyFile(const std::string& source, const std::string& target) override {
        return os_.copyFile(source, target);
    }
    Handle claimComDevice(const std::string& name) override { return os_.claimComDevice(name); }
    bool releaseComDevice(Handle handle) override { return os_.releaseComDevice(handle); }
    std::string describeClaim(const std::string& name) override { return os_.describeClaim(name); }
    void assignComDevice(const std::string& name, const std::string& portName) override {
        os_.assignComDevice(name, portName);
    }
    void onClaimLost(std::function<void(const std::string& name)> lost) override {
        os_.onClaimLost(std::move(lost));
    }
    void Sleep(unsigned ms) override { os_.Sleep(ms); }
    std::int64_t monotonicNs() override { return os_.monotonicNs(); }
    std::unique_ptr<SerialPortMap> openSerialPortMap() override { return os_.openSerialPortMap(); }

    // Always true, so that every exchange ends with leaveRealtime().
    bool enterRealtime() override;
    void leaveRealtime() override;

private:
    Os& os_;
    std::optional<TerminationSignals::Exchange> exchange_;
    bool raised_ = false;
};

}  // namespace platform
