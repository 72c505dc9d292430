#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/os/ComDeviceAssignment.h"
#include "platform/os/Os.h"
#include "platform/os/TimerPeriod.h"

namespace platform {

// The open device behind a claimed COM name; `claim` grows with every successful claim.
struct ClaimedComHandle {
    void* handle = nullptr;  // a Win32 HANDLE; nullptr while none is claimed
    std::uint64_t claim = 0;
};

class CommApi;

// The COM names as Windows has them.
ComDeviceAssignment windowsComDevices();

using SerialPortMapOpener = std::function<std::unique_ptr<SerialPortMap>()>;

class WindowsOs final : public Os {
public:
    // `devices`: what each COM name opens ("COM2:" -> "COM2:", or "\\.\COM7"); `comm`: the
    // system calls on the devices and the thread; `openMap`: the serial port map, the
    // registry's by default.
    explicit WindowsOs(ComDeviceAssignment devices = windowsComDevices(), CommApi* comm = nullptr,
                       SerialPortMapOpener openMap = {});
    // Releases what is still claimed.
    ~WindowsOs() override;
    WindowsOs(const WindowsOs&) = delete;
    WindowsOs& operator=(const WindowsOs&) = delete;

    unsigned platformId() override;
    // Fails: this program reaches its ports through the system's serial driver and has no
    // driver of its own to install there.
    unsigned systemDirectory(char* buffer, unsigned size) override;
    std::string executableDirectory() override;
    bool copyFile(const std::string& source, const std::string& target) override;
    Handle claimComDevice(const std::string& name) override;
    bool releaseComDevice(Handle handle) override;
    std::string describeClaim(const std::string& name) override;
    void assignComDevice(const std::string& name, const std::string& portName) override;
    void onClaimLost(std::function<void(const std::string& name)> lost) override;
    void SleepRunning(unsigned ms, const std::function<void()>& work) override;
    // Called after each Sleep, for the exchange log.
    std::function<void(unsigned ms)> onSleep;
    std::int64_t monotonicNs() override;
    // The top of the process's own priority class, which every user may take.
    bool enterRealtime() override;
    void leaveRealtime() override;
    // What it lists is what assignComDevice can assign.
    std::unique_ptr<SerialPortMap> openSerialPortMap() override;

    CommApi& comm() { return comm_; }
    ClaimedComHandle claimedHandle(const std::string& comName) const;
    // The device that `comName` stands for, as the operator writes it ("COM2").
    std::string comDevice(const std::string& comName) const;
    // The device behind claim `claim` of `comName` has gone away (`error`); the claim is dropped.
    void claimVanished(const std::string& comName, std::uint64_t claim, unsigned long error);

private:
    // The device's own line and time-outs, put back when it is released.
    struct Claim;
    void close(std::map<Handle, std::unique_ptr<Claim>>::iterator claim, bool restore);

    const ComDeviceAssignment assigned_;
    ComDeviceAssignment devices_;
    CommApi& comm_;
    SerialPortMapOpener openMap_;
    std::vector<std::string> listed_;  // the port names the map last listed, upper case
    std::map<Handle, std::unique_ptr<Claim>> claimed_;
    std::map<std::string, std::string> outcomes_;
    std::function<void(const std::string&)> lost_;
    std::uint64_t claims_ = 0;
    std::int64_t ticksPerSecond_ = 0;
    void* timer_ = nullptr;
    std::unique_ptr<OneMillisecondTimerPeriod> period_;  // instead of a high-resolution timer
    bool inRealtime_ = false;
    int savedPriority_ = 0;
};

}  // namespace platform
