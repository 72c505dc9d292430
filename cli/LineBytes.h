#pragma once

#include <cstdint>
#include <optional>

#include "platform/portio/PortTrace.h"

namespace cli {

// The bytes that crossed the line, as the UART's register accesses show them: a write to the
// transmit register is a byte sent, a read of the receive register that found a byte is one
// received. The same two registers hold the divisor while LCR's DLAB bit is set.
class LineBytes {
public:
    struct Byte {
        enum class Kind { Sent, Received, NoneReceived };
        Kind kind;
        std::uint8_t value = 0;
    };
    std::optional<Byte> take(const platform::PortEvent& event);

private:
    bool dlab_ = false;
};

}  // namespace cli
