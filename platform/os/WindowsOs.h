#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/os/ClaimingOs.h"
#include "platform/os/ComDeviceAssignment.h"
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

class WindowsOs final : public ClaimingOs {
public:
    // `devices`: what each COM name opens ("COM2:" -> "COM2:", or "\\.\COM7"); `comm`: the
    // system calls on the devices and the thread; `openMap`: the serial port map, the
    // registry's by default.
    explicit WindowsOs(ComDeviceAssignment devices = windowsComDevices(), CommApi* comm = nullptr,
                       SerialPortMapOpener openMap = {});
    // Releases what is still claimed.
    ~WindowsOs() override;

    unsigned platformId() override;
    std::string executableDirectory() override;
    bool copyFile(const std::string& source, const std::string& target) override;
    void assignComDevice(const std::string& name, const std::string& portName) override;
    std::int64_t monotonicNs() override;
    // The top of the process's own priority class, which every user may take.
    bool enterRealtime() override;
    void leaveRealtime() override;
    // What it lists is what assignComDevice can assign.
    std::unique_ptr<SerialPortMap> openSerialPortMap() override;

    CommApi& comm() { return comm_; }
    ClaimedComHandle claimedHandle(const std::string& comName) const;

private:
    // The device's own line and time-outs, put back when it is released.
    struct Found;
    Opened openComDevice(const std::string& name, const std::string& device) override;
    void closeComDevice(Handle handle, bool gone) override;
    // As the operator writes it: "COM2", "\\.\COM7".
    std::string shownDevice(const std::string& device) const override;
    std::string errorText(int error) const override;
    void sleepUntil(std::int64_t deadlineNs) override;

    CommApi& comm_;
    SerialPortMapOpener openMap_;
    std::vector<std::string> listed_;  // the port names the map last listed, upper case
    std::map<Handle, std::unique_ptr<Found>> found_;
    std::int64_t ticksPerSecond_ = 0;
    void* timer_ = nullptr;
    std::unique_ptr<OneMillisecondTimerPeriod> period_;  // instead of a high-resolution timer
    bool inRealtime_ = false;
    int savedPriority_ = 0;
};

}  // namespace platform
