#pragma once

#include <cstdint>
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

    // Suspends the thread for at least `ms` milliseconds.
    virtual void Sleep(unsigned ms) = 0;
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
