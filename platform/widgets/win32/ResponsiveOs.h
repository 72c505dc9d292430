#pragma once

#include <cstdint>

#include "platform/os/Os.h"

namespace platform::win32 {

// `os` for the window's thread. A long EEPROM transfer runs in one handler and takes no messages
// meanwhile, and Windows marks a thread that has not looked at its queue for 5 s "not
// responding". So its pauses look at the queue now and then, without taking or running
// anything: clicks and keys made meanwhile wait there until the transfer has finished, as they
// do on Linux, and no timer tick runs in the middle of it.
class ResponsiveOs final : public Os {
public:
    explicit ResponsiveOs(Os& os) : os_(os) {}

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
    void Sleep(unsigned ms) override;
    std::int64_t monotonicNs() override { return os_.monotonicNs(); }
    bool enterRealtime() override { return os_.enterRealtime(); }
    void leaveRealtime() override { os_.leaveRealtime(); }
    std::unique_ptr<SerialPortMap> openSerialPortMap() override { return os_.openSerialPortMap(); }

    // How often the pauses look at the queue at most.
    static constexpr std::int64_t LookIntervalNs = 100'000'000;

private:
    Os& os_;
    std::int64_t lastLookNs_ = 0;
    bool looked_ = false;
};

}  // namespace platform::win32
