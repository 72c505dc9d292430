#pragma once

#include <cstdint>

#include "platform/portio/TSmallPort.h"

namespace devlink {

// 4800 baud 8N1, FIFOs on at trigger level 14, interrupts off, DTR/RTS/OUT2 on.
void InitUart(platform::TSmallPort& smallPort, std::uint16_t base);
// Clears the receive FIFO and keeps the rest of the FIFO setting as the UART reports it.
void FlushReceiveFifo(platform::TSmallPort& smallPort, std::uint16_t base);

}  // namespace devlink
