#pragma once

#include <cstdint>

namespace device {

// The PC's legacy UARTs, each a range of UartRegisterCount ports from its base.
inline constexpr std::uint16_t Com1Base = 0x3F8;
inline constexpr std::uint16_t Com2Base = 0x2F8;
inline constexpr std::uint16_t UartRegisterCount = 8;

}  // namespace device
