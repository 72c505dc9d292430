#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/os/SerialPortMap.h"

namespace platform {

using Handle = std::uintptr_t;
// What a failed claim returns: all bits set.
inline constexpr Handle InvalidHandle = ~Handle{0};

// The operating system services the program uses, one interface so that tests can script them.
class Os {
public:
    virtual ~Os() = default;

    // 1 for the Windows 95/98 family, 2 for the NT family, anything else for other systems.
    virtual unsigned platformId() = 0;
    // Writes the system directory, zero-terminated, into `buffer` of `size` characters. Returns
    // its length, 0 on failure, or the size needed (terminator included) when it does not fit.
    virtual unsigned systemDirectory(char* buffer, unsigned size) = 0;
    // Folder of the running executable, without a trailing separator unless it is a root.
    virtual std::string executableDirectory() = 0;
    // Copies a file, replacing an existing target.
    virtual bool copyFile(const std::string& source, const std::string& target) = 0;

    // Claims a COM device ("COM1:", "COM2:") exclusively; InvalidHandle on failure.
    virtual Handle claimComDevice(const std::string& name) = 0;
    // Releases a claimed device. Releasing 0 or InvalidHandle fails harmlessly.
    virtual bool releaseComDevice(Handle handle) = 0;
    // What the last claim of `name` came to, for the operator: the claimed device's path, or
    // the device and the system's reason why it could not be claimed or was lost
    // ("/dev/ttyS1: No such file or directory").
    virtual std::string describeClaim(const std::string& name) = 0;
    // Lets COM name `name` stand for the device that the serial port map lists as `portName`;
    // a name the map does not list, or another COM name's own device, gives `name` its own
    // device back.
    virtual void assignComDevice(const std::string& name, const std::string& portName) = 0;
    // Called with the COM name when a claimed device vanishes; its claim is dropped by then.
    virtual void onClaimLost(std::function<void(const std::string& name)> lost) = 0;

    // Suspends the thread for at least `ms` milliseconds.
    void Sleep(unsigned ms) { SleepRunning(ms, {}); }
    // Suspends the thread until `ms` milliseconds after the call, and runs `work` first, within
    // that time: the pause is longer only when `work` takes longer.
    virtual void SleepRunning(unsigned ms, const std::function<void()>& work) = 0;
    // A monotonic time in nanoseconds from an arbitrary origin; Sleep advances it.
    virtual std::int64_t monotonicNs() = 0;
    // Lets the calling thread's pauses run at real-time priority where the system permits it,
    // so that a busy machine cannot stretch a pause inside a frame; true when it does. Every
    // call is paired with leaveRealtime().
    virtual bool enterRealtime() = 0;
    virtual void leaveRealtime() = 0;

    // Opens the serial port map at its root.
    virtual std::unique_ptr<SerialPortMap> openSerialPortMap() = 0;
};

}  // namespace platform
