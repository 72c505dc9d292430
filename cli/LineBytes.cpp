/*
 * Turns the trace of UART register accesses into line bytes, keeping just the divisor latch state
 * between calls. take must therefore see the events in order and with no LCR write left out.
 */
#include "cli/LineBytes.h"

#include "device/ComPorts.h"
#include "device/Uart16550Registers.h"

namespace cli {

std::optional<LineBytes::Byte> LineBytes::take(const platform::PortEvent& event) {
    using Kind = platform::PortEvent::Kind;
    // The remainder drops the base address: 0x2FB leaves 3, as 0x3FB does.
    const unsigned offset = event.port % device::UartRegisterCount;
    if (event.kind == Kind::Write && offset == device::uart::RegLcr) {
        dlab_ = (event.value & device::uart::LcrDlab) != 0;
    }
    if (offset != device::uart::RegData || dlab_) {
        return std::nullopt;
    }
    if (event.kind == Kind::Write) {
        return Byte{Byte::Kind::Sent, event.value};
    }
    if (event.kind == Kind::Read) {
        return Byte{event.empty ? Byte::Kind::NoneReceived : Byte::Kind::Received, event.value};
    }
    return std::nullopt;
}

}  // namespace cli
