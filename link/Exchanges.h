#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "link/Reply.h"
#include "platform/os/Os.h"
#include "platform/portio/TSmallPort.h"

namespace devlink {

// What an exchange needs: the port access, the OS's sleep, and the selected UART.
struct Wire {
    platform::TSmallPort& smallPort;
    platform::Os& os;
    std::uint16_t base;
};

// How long a reply may take after the frame's pauses: the 8250 driver hands a lone byte over
// only after the UART's receive timeout, a USB adapter after its latency timer (16 ms).
inline constexpr unsigned ReplyTimeoutMs = 50;

// How often a frame that asks for a reply goes out at most before the exchange fails: once, and
// again after the line has been quiet, where the reply did not come clean.
inline constexpr unsigned MaxAsks = 3;

// Programs the UART of a line just claimed, then keeps the line quiet for the unit's half-frame
// timeout and a margin: a run that was cut off may have left a half frame in the unit, which the
// first frame would otherwise complete as a frame of another meaning.
void StartLine(const Wire& wire);

// The unit is there when the reply's answer is device::ProbeAnswer.
Reply ProbeExchange(const Wire& wire);

void SendM1Speed(const Wire& wire, int value);
void SendM2Speed(const Wire& wire, int value);

// The typed text is converted first, so a text that is not a number (EConvertError) sends
// nothing; the number goes out limited to 0..99.
void SendM1SpeedDirect(const Wire& wire, const std::string& text);
void SendM2SpeedDirect(const Wire& wire, const std::string& text);
// Two bytes only, "P" and the value, then a silence long enough for the unit to drop them.
void SendM1Entry(const Wire& wire, const std::string& text);

void SendKeypadLock(const Wire& wire);
void SendKeypadUnlock(const Wire& wire);

// What the caller does before the next exchange, run within the pause that ends this one: it
// then costs the line no time.
using BetweenExchanges = std::function<void()>;

// The byte at `address` is the reply's answer, when it came clean within `maxAsks` asks.
Reply ReadEepromByte(const Wire& wire, std::uint8_t address, const BetweenExchanges& next = {},
                     unsigned maxAsks = MaxAsks);
Reply VerifyReadEepromByte(const Wire& wire, std::uint8_t address,
                           const BetweenExchanges& next = {}, unsigned maxAsks = MaxAsks);
void WriteEepromByte(const Wire& wire, std::uint8_t address, std::uint8_t data,
                     const BetweenExchanges& next = {});

}  // namespace devlink
