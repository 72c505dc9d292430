/*
 * Gives port access to the two COM register ranges through ioperm, inb and outb. open() has to
 * succeed first: before that, after close() and for ports outside both ranges, reads yield 0 and
 * writes are dropped.
 */
#include <sys/io.h>

#include "platform/portio/DirectPortBackend.h"

#include "device/ComPorts.h"

namespace platform {

namespace {
using device::Com1Base;
using device::Com2Base;
constexpr unsigned long UartPorts = device::UartRegisterCount;

// Only the two COM ranges are granted; touching anything else would fault the process.
bool granted(std::uint16_t port) {
    return (port >= Com1Base && port < Com1Base + UartPorts) ||
           (port >= Com2Base && port < Com2Base + UartPorts);
}
}  // namespace

bool DirectPortBackend::open() {
    if (ioperm(Com1Base, UartPorts, 1) != 0) {
        return false;
    }
    // Both ranges or neither: when the second request is refused, the first grant is taken back,
    // so a failed open leaves nothing granted.
    if (ioperm(Com2Base, UartPorts, 1) != 0) {
        ioperm(Com1Base, UartPorts, 0);
        return false;
    }
    open_ = true;
    return true;
}

void DirectPortBackend::close() {
    if (open_) {
        ioperm(Com1Base, UartPorts, 0);
        ioperm(Com2Base, UartPorts, 0);
        open_ = false;
    }
}

std::uint8_t DirectPortBackend::readByte(std::uint16_t port) {
    return open_ && granted(port) ? inb(port) : 0;
}

void DirectPortBackend::writeByte(std::uint16_t port, std::uint8_t value) {
    if (open_ && granted(port)) {
        outb(value, port);
    }
}

}  // namespace platform
