#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "device/Uart16550.h"
#include "platform/os/WindowsOs.h"
#include "platform/portio/PortBackend.h"

namespace platform {

class CommApi;

// I/O ports on Windows, where this program has no direct port access: each COM port's UART
// registers are kept here and carried over the handle that the claim holds for that port
// (COM1 at 0x3F8, COM2 at 0x2F8) through the system's comm functions. A byte written to the
// transmit register goes out at once; the line status's data-ready bit and the receive register
// show what the driver has received by then; the divisor and line control registers set the
// driver's line. Nothing waits for the device but a wait for a reply, and that only as long as
// the caller bounds it. Without a claim, or once the device has gone away, writes go nowhere
// and reads give 0.
class Win32SerialBackend final : public PortBackend {
public:
    explicit Win32SerialBackend(WindowsOs& os);
    Win32SerialBackend(const Win32SerialBackend&) = delete;
    Win32SerialBackend& operator=(const Win32SerialBackend&) = delete;

    bool open() override { return true; }
    void close() override {}
    std::uint8_t readByte(std::uint16_t port) override;
    void writeByte(std::uint16_t port, std::uint8_t value) override;
    // Waits in a read that the driver ends with the first byte or at the bound.
    bool awaitReceived(std::uint16_t base, std::int64_t timeoutNs) override;
    // The last refusal of a call that sets the line, the modem lines or the read time-outs, or
    // clears the driver's buffers, with the system's error code.
    DeviceFailure deviceFailure() const override { return lineFailure_; }

private:
    struct Com {
        std::uint16_t base;
        std::string name;
        device::Uart16550 uart;
        std::uint64_t claim = 0;
        void* handle = nullptr;  // the device during the current register write
        // The bound of the driver's reads in ms: 0 while they return at once.
        unsigned long readWaitMs = 0;
    };
    Com* find(std::uint16_t port, unsigned& offset);
    // The claimed device's handle, or nullptr.
    void* device(Com& com);
    // Takes the driver's line errors and the bytes it holds, after `waited`, what a read that
    // waited has just brought.
    void takeReceived(Com& com, void* handle, std::span<const std::uint8_t> waited = {});
    // Reads up to `count` bytes, waiting up to the read bound for them.
    bool readUpTo(Com& com, void* handle, std::uint8_t* bytes, std::size_t count,
                  unsigned long& read);
    // Tells the claim's owner when a failure means the device has gone away; true then.
    bool noteFailure(Com& com, unsigned long error);
    // Keeps the refusal of `operation` when `done` is false; true when it was done.
    bool checked(Com& com, bool done, const char* operation);
    void readWithoutWaiting(Com& com, void* handle);
    bool readWaitingUpTo(Com& com, void* handle, unsigned long ms);
    void setLine(Com& com, const device::Uart16550::LineSettings& line);
    void clearFifos(Com& com, bool receive, bool transmit);
    void setModemLines(Com& com, std::uint8_t mcr);

    WindowsOs& os_;
    CommApi& comm_;
    std::array<Com, 2> coms_;
    DeviceFailure lineFailure_;
};

}  // namespace platform
