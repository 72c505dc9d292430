#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

#include "device/Uart16550.h"
#include "platform/os/ClaimedDevices.h"

namespace platform {

// One COM port's serial device as a system reaches it: the calls that carry a UART's registers
// over it, for SerialRegisterBackend. Each call gets the device that the port's claim holds.
class SerialLine {
public:
    // What a refused call means for the port.
    enum class Refusal {
        Aside,  // it only speeds replies up or wires nothing the unit uses
        Line,   // the device's line or buffers are not what the UART's registers say
        Gone,   // the device has gone away
    };
    struct Received {
        std::uint8_t value = 0;
        std::uint8_t errors = 0;  // LSR bits
    };
    struct Taken {
        std::size_t count = 0;
        bool overrun = false;  // the device lost bytes before these
    };

    virtual ~SerialLine() = default;

    // Told of every refused call: its name and the system's error.
    std::function<void(const char* operation, int error, Refusal refusal)> onRefusal;

    virtual ComClaim claimed() const = 0;
    // The device behind claim `claim` has gone away with the system's `error`.
    virtual void vanished(std::uint64_t claim, int error) = 0;

    // A device claimed anew, before its first use.
    virtual void adopt(Handle device) = 0;
    virtual void setLine(Handle device, const device::Uart16550::LineSettings& line,
                         std::uint8_t mcr) = 0;
    virtual void clear(Handle device, bool receive, bool transmit) = 0;
    virtual void setModemLines(Handle device, std::uint8_t mcr) = 0;
    // False when the device did not take the byte.
    virtual bool write(Handle device, std::uint8_t byte) = 0;
    // What the device holds, never waiting for more, into `out` as the UART receives it:
    // `awaited` first, a byte that awaitFirst brought. `parity`: the line has a parity bit.
    virtual Taken take(Handle device, std::span<const std::uint8_t> awaited, bool parity,
                       std::span<Received> out) = 0;
    // Waits up to `timeoutNs` for the device's first byte; false where the device cannot be
    // waited on. A byte that the wait read is left in `awaited`.
    virtual bool awaitFirst(Handle device, std::int64_t timeoutNs,
                            std::optional<std::uint8_t>& awaited) = 0;

protected:
    void refuse(const char* operation, int error, Refusal refusal) const {
        if (onRefusal) {
            onRefusal(operation, error, refusal);
        }
    }
};

}  // namespace platform
