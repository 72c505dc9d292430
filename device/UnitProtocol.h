#pragma once

#include <cstddef>
#include <cstdint>

namespace device {

// The laser unit takes 3-byte frames: a command byte and two data bytes.
inline constexpr std::size_t FrameLength = 3;

inline constexpr std::uint8_t CmdProbe = 0x45;      // "E": answers ProbeAnswer
inline constexpr std::uint8_t CmdM1Speed = 0x50;    // "P": speed, then 0 or TypedSpeedMarker
inline constexpr std::uint8_t CmdM2Speed = 0x70;    // "p"
inline constexpr std::uint8_t CmdLock = 0x41;       // "A": the unit's keypad is locked
inline constexpr std::uint8_t CmdUnlock = 0x61;     // "a"
inline constexpr std::uint8_t CmdReadByte = 0x52;   // "R": address; answers the byte there
inline constexpr std::uint8_t CmdWriteByte = 0x57;  // "W": address, byte

inline constexpr std::uint8_t ProbeAnswer = 0x4F;       // "O"
inline constexpr std::uint8_t TypedSpeedMarker = 0x20;  // closes a speed typed by the operator

// The unit drops a frame that stops half-way after this long without a byte.
inline constexpr unsigned HalfFrameTimeoutMs = 50;

// The EEPROM holds the pattern table: byte r is pattern r's M1 speed, byte PatternCount + r its
// M2 speed.
inline constexpr std::size_t PatternCount = 64;
inline constexpr std::size_t EepromSize = 2 * PatternCount;

}  // namespace device
