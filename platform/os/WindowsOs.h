#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "platform/os/ComDeviceAssignment.h"
#include "platform/os/Os.h"

namespace platform {

// The open device behind a claimed COM name; `claim` grows with every successful claim.
struct ClaimedComHandle {
    void* handle = nullptr;  // a Win32 HANDLE; nullptr while none is claimed
    std::uint64_t claim = 0;
};

// The COM names as Windows has them.
ComDeviceAssignment windowsComDevices();

class WindowsOs final : public Os {
public:
    // `devices`: what each COM name opens ("COM2:" -> "COM2:", or "\\.\COM7").
    explicit WindowsOs(ComDeviceAssignment devices = windowsComDevices());
    // Releases what is still claimed.
    ~WindowsOs() override;
    WindowsOs(const WindowsOs&) = delete;
    WindowsOs& operator=(const WindowsOs&) = delete;

    unsigned platformId() override;
    unsigned systemDirectory(char* buffer, unsigned size) override;
    std::string executableDirectory() override;
    bool copyFile(const std::string& source, const std::string& target) override;
    Handle claimComDevice(const std::string& name) override;
    bool releaseComDevice(Handle handle) override;
    std::string describeClaim(const std::string& name) override;
    void assignComDevice(const std::string& name, const std::string& portName) override;
    void onClaimLost(std::function<void(const std::string& name)> lost) override;
    void Sleep(unsigned ms) override;
    // Called after each Sleep, for the exchange log.
    std::function<void(unsigned ms)> onSleep;
    std::int64_t monotonicNs() override;
    bool enterRealtime() override;
    void leaveRealtime() override;
    std::unique_ptr<SerialPortMap> openSerialPortMap() override;

    ClaimedComHandle claimedHandle(const std::string& comName) const;
    // The device that `comName` stands for, as the operator writes it ("COM2").
    std::string comDevice(const std::string& comName) const;
    // The device behind claim `claim` of `comName` has gone away (`error`); the claim is dropped.
    void claimVanished(const std::string& comName, std::uint64_t claim, unsigned long error);

private:
    struct Claim {
        std::string name;
        ClaimedComHandle device;
    };

    const ComDeviceAssignment assigned_;
    ComDeviceAssignment devices_;
    std::map<Handle, Claim> claimed_;
    std::map<std::string, std::string> outcomes_;
    std::function<void(const std::string&)> lost_;
    std::uint64_t claims_ = 0;
    std::int64_t ticksPerSecond_ = 0;
    void* timer_ = nullptr;
    bool coarseTimer_ = false;  // timeBeginPeriod(1) is held instead of a high-resolution timer
    bool inRealtime_ = false;
    int savedPriority_ = 0;
};

}  // namespace platform
