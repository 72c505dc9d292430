#pragma once

#include <cstdint>

namespace device::uart {

inline constexpr unsigned ClockHz = 1'843'200;
inline constexpr unsigned BaudBase = ClockHz / 16;  // the rate at divisor 1
inline constexpr unsigned FifoSize = 16;

// Register offsets from the UART's base.
inline constexpr std::uint16_t RegData = 0;  // THR / RBR; divisor low while the latch is open
inline constexpr std::uint16_t RegIer = 1;   // interrupt enable; divisor high while latched
inline constexpr std::uint16_t RegFifo = 2;  // FCR when written, IIR when read
inline constexpr std::uint16_t RegLcr = 3;
inline constexpr std::uint16_t RegMcr = 4;
inline constexpr std::uint16_t RegLsr = 5;
inline constexpr std::uint16_t RegMsr = 6;
inline constexpr std::uint16_t RegScr = 7;

inline constexpr std::uint8_t IerRxData = 0x01;    // interrupt when received data is available
inline constexpr std::uint8_t IerThrEmpty = 0x02;  // interrupt when the holding register is empty
inline constexpr std::uint8_t IerMask = 0x0F;      // the upper nibble does not exist on a 16550

inline constexpr std::uint8_t IirNoInterrupt = 0x01;  // set while nothing is pending
inline constexpr std::uint8_t IirThrEmpty = 0x02;     // holding register empty
inline constexpr std::uint8_t IirRxData = 0x04;       // received data available
inline constexpr std::uint8_t IirFifoEnabled = 0xC0;  // both FIFOs are on

inline constexpr std::uint8_t FcrFifoEnable = 0x01;   // turns both FIFOs on
inline constexpr std::uint8_t FcrClearRx = 0x02;      // empties the RX FIFO, then clears itself
inline constexpr std::uint8_t FcrClearTx = 0x04;      // empties the TX FIFO, then clears itself
inline constexpr std::uint8_t FcrTriggerMask = 0xC0;  // RX trigger level: 1, 4, 8 or 14 bytes

inline constexpr std::uint8_t LcrWordLengthMask = 0x03;  // 5 to 8 data bits
inline constexpr std::uint8_t LcrTwoStopBits = 0x04;     // 2 stop bits instead of 1
inline constexpr std::uint8_t LcrParity = 0x08;          // a parity bit follows the data
inline constexpr std::uint8_t LcrEvenParity = 0x10;      // even instead of odd parity
inline constexpr std::uint8_t LcrStickParity = 0x20;     // the parity bit is fixed: mark or space
inline constexpr std::uint8_t LcrDlab = 0x80;  // registers 0 and 1 become the divisor latch

inline constexpr std::uint8_t McrDtr = 0x01;
inline constexpr std::uint8_t McrRts = 0x02;
inline constexpr std::uint8_t McrMask = 0x1F;  // DTR, RTS, OUT1, OUT2 and loopback

inline constexpr std::uint8_t LsrDataReady = 0x01;     // the RX FIFO holds a byte
inline constexpr std::uint8_t LsrOverrun = 0x02;       // bytes were lost on a full FIFO or buffer
inline constexpr std::uint8_t LsrParityError = 0x04;   // the top byte's parity bit was wrong
inline constexpr std::uint8_t LsrFramingError = 0x08;  // the top byte had no stop bit
inline constexpr std::uint8_t LsrBreak = 0x10;         // the top byte is a break: the line held low
inline constexpr std::uint8_t LsrThrEmpty = 0x20;      // the TX FIFO is empty
inline constexpr std::uint8_t LsrTxEmpty = 0x40;       // nothing left to send
inline constexpr std::uint8_t LsrRxFifoError = 0x80;   // some byte in the RX FIFO has an error
// What the byte at the top of the RX FIFO suffered on the line. An overrun is not the byte's
// own: it stays set from bytes lost before, until the line status is read.
inline constexpr std::uint8_t LsrByteErrors = LsrParityError | LsrFramingError | LsrBreak;

inline constexpr std::uint8_t MsrNoModemLines = 0x00;  // CTS, DSR, RI and DCD are not wired

}  // namespace device::uart
