#pragma once

#include <cstdint>

#include "platform/portio/TSmallPort.h"

namespace devlink {

inline constexpr std::uint16_t Com1Base = 0x3F8;
inline constexpr std::uint16_t Com2Base = 0x2F8;

// Register offsets from the UART's base.
inline constexpr std::uint16_t RegData = 0;  // THR / RBR; divisor low while the latch is open
inline constexpr std::uint16_t RegIer = 1;   // interrupt enable; divisor high while latched
inline constexpr std::uint16_t RegFifo = 2;  // FCR when written, IIR when read
inline constexpr std::uint16_t RegLcr = 3;
inline constexpr std::uint16_t RegMcr = 4;
inline constexpr std::uint16_t RegLsr = 5;

inline constexpr std::uint8_t LsrDataReady = 0x01;  // a received byte waits in RBR

// 4800 baud 8N1, FIFOs on at trigger level 14, interrupts off, DTR/RTS/OUT2 on.
void InitUart(platform::TSmallPort& smallPort, std::uint16_t base);
// Clears the receive FIFO and keeps the rest of the FIFO setting as the UART reports it.
void FlushReceiveFifo(platform::TSmallPort& smallPort, std::uint16_t base);

}  // namespace devlink
