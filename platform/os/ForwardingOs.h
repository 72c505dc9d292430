/*
 * Relays each call to another Os held by reference, so a derived class overrides just the services
 * it alters, and wrappers can be stacked because each is an Os itself. Calls the wrapped object
 * makes on itself do not pass through the wrapper.
 */
#pragma once

#include "platform/os/Os.h"

namespace platform {

// Passes every service on to `os`: the base of the wrappers that change only a few of them.
class ForwardingOs : public Os {
public:
    // Not owned: `os` must outlive the wrapper.
    explicit ForwardingOs(Os& os) : os_(os) {}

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
    void SleepRunning(unsigned ms, const std::function<void()>& work) override {
        os_.SleepRunning(ms, work);
    }
    std::int64_t monotonicNs() override { return os_.monotonicNs(); }
    // The answer is that of `os`; LinuxOs also returns false when priority is already raised, so
    // an override that answers differently must remember this result for leaveRealtime().
    bool enterRealtime() override { return os_.enterRealtime(); }
    void leaveRealtime() override { os_.leaveRealtime(); }
    std::unique_ptr<SerialPortMap> openSerialPortMap() override { return os_.openSerialPortMap(); }

protected:
    // Const, yet it yields a mutable Os, so a derived class's const methods can call the non-const
    // services.
    Os& forwarded() const { return os_; }

private:
    Os& os_;
};

}  // namespace platform
