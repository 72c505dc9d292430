#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/Clock.h"
#include "platform/os/Os.h"

namespace platform {

// What a scripted serial port map holds: keys by path ("HARDWARE\\DEVICEMAP\\SERIALCOMM"),
// each with its values in enumeration order.
struct ScriptedRegistryValue {
    std::string name;
    std::optional<std::string> text;  // nullopt: data that is not text
};
struct ScriptedRegistry {
    std::map<std::string, std::vector<ScriptedRegistryValue>> keys;
    std::set<std::string> unopenable;  // key paths that exist but cannot be opened
};

// Test double of the OS: every answer is scripted, every call recorded, and Sleep advances a
// virtual clock instead of waiting.
class ScriptedOs final : public Os {
public:
    unsigned platformIdValue = 0;
    std::optional<std::string> systemDirectoryValue;  // nullopt: the lookup fails
    std::string executableDirectoryValue = "C:\\Zentrova";
    bool copySucceeds = true;
    std::set<std::string> busyDevices;  // names whose claim fails
    // The device each COM name stands for, and why a failed claim of it failed.
    std::map<std::string, std::string> devicePaths{{"COM1:", "/dev/ttyS0"},
                                                   {"COM2:", "/dev/ttyS1"}};
    std::map<std::string, std::string> failureCauses;
    ScriptedRegistry registry;

    struct Copy {
        std::string source, target;
    };
    std::vector<Copy> copies;
    std::vector<std::string> claims;
    std::vector<Handle> releases;
    struct Assignment {
        std::string name, portName;
    };
    std::vector<Assignment> assignments;
    std::vector<unsigned> sleeps;
    int serialPortMapCloses = 0;

    core::VirtualClock clock;
    // Called after each Sleep has advanced the clock.
    std::function<void(unsigned ms)> onSleep;

    unsigned platformId() override { return platformIdValue; }
    unsigned systemDirectory(char* buffer, unsigned size) override;
    std::string executableDirectory() override { return executableDirectoryValue; }
    bool copyFile(const std::string& source, const std::string& target) override;
    Handle claimComDevice(const std::string& name) override;
    bool releaseComDevice(Handle handle) override;
    std::string describeClaim(const std::string& name) override;
    void assignComDevice(const std::string& name, const std::string& portName) override;
    void onClaimLost(std::function<void(const std::string& name)> lost) override {
        lost_ = std::move(lost);
    }
    // `work` may advance the clock itself; the pause then takes only what is left of `ms`.
    void SleepRunning(unsigned ms, const std::function<void()>& work) override;
    std::int64_t monotonicNs() override { return clock.nowNs(); }
    bool enterRealtime() override { return false; }
    void leaveRealtime() override {}
    std::unique_ptr<SerialPortMap> openSerialPortMap() override;

    // Names currently held by a claim.
    std::set<std::string> heldDevices() const;
    // The device claimed for `name` goes away, as a pulled adapter does.
    void vanish(const std::string& name);

private:
    std::map<Handle, std::string> held_;
    std::map<std::string, std::string> outcomes_;
    std::function<void(const std::string&)> lost_;
    Handle nextHandle_ = 100;
};

}  // namespace platform
