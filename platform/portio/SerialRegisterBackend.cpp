#include "platform/portio/SerialRegisterBackend.h"

#include "device/ComPorts.h"

namespace platform {

using namespace device::uart;

SerialRegisterBackend::SerialRegisterBackend(const LineMaker& makeLine)
    : coms_{Com{device::Com1Base, makeLine("COM1:")}, Com{device::Com2Base, makeLine("COM2:")}} {
    for (Com& com : coms_) {
        com.line->onRefusal = [this, &com](const char* operation, int error,
                                           SerialLine::Refusal refusal) {
            refused(com, operation, error, refusal);
        };
        com.uart.onLineChange = [&com](const device::Uart16550::LineSettings& line) {
            if (com.device != InvalidHandle) {
                com.line->setLine(com.device, line, com.uart.mcr());
            }
        };
        com.uart.onFifoClear = [&com](bool receive, bool transmit) {
            if (com.device != InvalidHandle) {
                com.line->clear(com.device, receive, transmit);
            }
        };
        com.uart.onModemControl = [&com](std::uint8_t mcr) {
            if (com.device != InvalidHandle) {
                com.line->setModemLines(com.device, mcr);
            }
        };
    }
}

SerialRegisterBackend::Com* SerialRegisterBackend::find(std::uint16_t port, unsigned& offset) {
    for (Com& com : coms_) {
        if (port >= com.base && port < com.base + device::UartRegisterCount) {
            offset = port - com.base;
            return &com;
        }
    }
    return nullptr;
}

Handle SerialRegisterBackend::current(Com& com) {
    ComClaim claimed = com.line->claimed();
    if (claimed.device != InvalidHandle && claimed.claim != com.claim) {
        // The device keeps the line it was claimed with until the program programs the UART:
        // the registers of a UART nobody has programmed yet describe no line worth setting.
        com.claim = claimed.claim;
        com.line->adopt(claimed.device);
        claimed = com.line->claimed();
    }
    return claimed.device;
}

std::uint8_t SerialRegisterBackend::readByte(std::uint16_t port) {
    unsigned offset = 0;
    Com* com = find(port, offset);
    if (com == nullptr) {
        return 0;
    }
    const Handle device = current(*com);
    if (device == InvalidHandle) {
        return 0;
    }
    const bool latched = (com->uart.lcr() & LcrDlab) != 0;
    if ((offset == RegData && !latched) || offset == RegLsr) {
        takeReceived(*com, device);
    }
    return com->uart.read(offset);
}

void SerialRegisterBackend::writeByte(std::uint16_t port, std::uint8_t value) {
    unsigned offset = 0;
    Com* com = find(port, offset);
    if (com == nullptr) {
        return;
    }
    com->device = current(*com);
    com->uart.write(offset, value);
    while (const auto byte = com->uart.takeTransmit()) {
        // A full or vanished device loses the byte, as a full transmit FIFO would.
        if (com->device != InvalidHandle && !com->line->write(com->device, *byte)) {
            break;
        }
    }
    com->device = InvalidHandle;
}

bool SerialRegisterBackend::awaitReceived(std::uint16_t base, std::int64_t timeoutNs) {
    unsigned offset = 0;
    Com* com = find(base, offset);
    if (com == nullptr || offset != 0) {
        return false;
    }
    const Handle device = current(*com);
    if (device == InvalidHandle) {
        return false;
    }
    if (com->uart.rxCount() > 0) {
        return true;
    }
    std::optional<std::uint8_t> awaited;
    if (!com->line->awaitFirst(device, timeoutNs, awaited)) {
        return false;
    }
    // The device notes an error as the byte comes in: the take after the wait has it.
    if (awaited) {
        takeReceived(*com, device, {&*awaited, 1});
    }
    return true;
}

void SerialRegisterBackend::takeReceived(Com& com, Handle device,
                                         std::span<const std::uint8_t> awaited) {
    const std::size_t room = FifoSize - com.uart.rxCount();
    if (room == 0) {
        return;
    }
    SerialLine::Received bytes[FifoSize];
    const bool parity = com.uart.lineSettings().parity != device::Uart16550::Parity::None;
    const SerialLine::Taken taken = com.line->take(device, awaited, parity, {bytes, room});
    if (taken.overrun) {
        com.uart.overrun();
    }
    for (std::size_t i = 0; i < taken.count; ++i) {
        com.uart.receive(bytes[i].value, bytes[i].errors);
    }
}

void SerialRegisterBackend::refused(Com& com, const char* operation, int error,
                                    SerialLine::Refusal refusal) {
    switch (refusal) {
        case SerialLine::Refusal::Gone:
            // The claim says so instead, and the device is asked nothing more meanwhile.
            com.device = InvalidHandle;
            com.line->vanished(com.claim, error);
            return;
        case SerialLine::Refusal::Line:
            lineFailure_ = DeviceFailure{operation, error, lineFailure_.count + 1};
            break;
        case SerialLine::Refusal::Aside:
            break;
    }
    lastFailure_ = DeviceCallFailure{operation, error};
}

}  // namespace platform
