#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

// Trace text of the end of a reply exchange at COM2: the line status read until a byte is there
// (THR empty 0x60, with data ready 0x61), 1 ms apart, then the single read of the receive
// register. `lateMs` line status reads find nothing before the reply; without a reply the wait
// ends after 50 of them and one more, and the receive register reads empty.
inline std::string awaitedReply(std::optional<std::uint8_t> reply, unsigned lateMs = 0) {
    std::string trace;
    const unsigned empty = reply ? lateMs : 50;
    for (unsigned i = 0; i < empty; ++i) {
        trace += "r2FD:60 p1 ";
    }
    if (!reply) {
        return trace + "r2FD:60 r2F8:--";
    }
    char text[32];
    std::snprintf(text, sizeof text, "r2FD:61 r2F8:%02X", unsigned{*reply});
    return trace + text;
}

// The whole probe at COM2 with its reply.
inline std::string probeTrace(std::optional<std::uint8_t> reply, unsigned lateMs = 0) {
    return "r2FA:C1 w2FA:C3 w2F8:45 p5 w2F8:00 p5 w2F8:00 p5 " + awaitedReply(reply, lateMs) +
           " p5";
}
