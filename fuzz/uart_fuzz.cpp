// The UART, its line and the unit under any sequence of register accesses and clock steps.
// Input: operations, each one byte (kind in bits 6-7, argument in bits 0-5), a write followed by
// its value.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "core/Clock.h"
#include "device/Uart16550.h"
#include "sim/LaserUnit.h"
#include "sim/SimulatedComPort.h"

namespace {

enum Kind : std::uint8_t { Read = 0, Write = 1, Wait = 2, Advance = 3 };

constexpr unsigned RegIir = 2;
constexpr std::uint8_t IirFifoBits = 0xC0;

void require(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "uart_fuzz: %s\n", what);
        std::abort();
    }
}

void checkUart(device::Uart16550& uart) {
    const std::size_t capacity = uart.fifoEnabled() ? device::Uart16550::FifoSize : 1;
    require(uart.rxCount() <= capacity, "RX holds more than it can");
    require(uart.txCount() <= capacity, "TX holds more than it can");
    const std::uint8_t fifoBits = uart.read(RegIir) & IirFifoBits;
    require(fifoBits == (uart.fifoEnabled() ? IirFifoBits : 0), "IIR FIFO bits disagree");
    const auto settings = uart.lineSettings();
    require(settings.dataBits >= 5 && settings.dataBits <= 8, "data bits out of range");
    require(settings.stopBits == 1 || settings.stopBits == 2, "stop bits out of range");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    core::VirtualClock clock;
    sim::LaserUnit unit;
    sim::SimulatedComPort port(clock, &unit);

    std::size_t i = 0;
    while (i < size) {
        const std::uint8_t op = data[i++];
        // Offsets past 7 too: the model must fold them onto its eight registers.
        const unsigned arg = op & 0x3F;
        switch (op >> 6) {
            case Read:
                port.read(arg);
                break;
            case Write:
                if (i < size) {
                    port.write(arg, data[i++]);
                }
                break;
            case Wait:
                // Squares give both fine steps within a character and spans past the unit's
                // 50 ms frame timeout.
                clock.advanceNs(std::int64_t{(arg + 1) * (arg + 1)} * 100'000);
                break;
            case Advance:
                port.advance();
                break;
        }
        checkUart(port.uart());
    }
    return 0;
}
