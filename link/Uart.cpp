#include "link/Uart.h"

#include "device/Uart16550Registers.h"
#include "link/PortBytes.h"

namespace devlink {

namespace {
using namespace device::uart;
constexpr int Lcr8N1 = 0x03;
constexpr int Divisor4800 = 24;  // 1.8432 MHz / 16 / 24
constexpr int FcrEnableClearBothTrigger14 = 0xC7;
constexpr int McrDtrRtsOut2 = 0x0B;
}  // namespace

void InitUart(platform::TSmallPort& smallPort, std::uint16_t base) {
    WritePortByte(smallPort, base + RegIer, 0x00);
    WritePortByte(smallPort, base + RegLcr, LcrDlab);
    WritePortByte(smallPort, base + RegData, Divisor4800 & 0xFF);
    WritePortByte(smallPort, base + RegIer, Divisor4800 >> 8);
    WritePortByte(smallPort, base + RegLcr, Lcr8N1);
    WritePortByte(smallPort, base + RegFifo, FcrEnableClearBothTrigger14);
    WritePortByte(smallPort, base + RegMcr, McrDtrRtsOut2);
}

void FlushReceiveFifo(platform::TSmallPort& smallPort, std::uint16_t base) {
    // The IIR read back as FCR works because with interrupts off it reads 0xC1: FIFOs on,
    // nothing pending, and bits 6-7 land on the trigger level 14 again.
    const int iir = ReadPortByte(smallPort, base + RegFifo);
    WritePortByte(smallPort, base + RegFifo, iir | FcrClearRx);
}

}  // namespace devlink
