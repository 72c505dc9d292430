#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

// InitUart at COM2: interrupts off, divisor 24 (4800 baud), 8N1, FIFOs on at 14, DTR/RTS/OUT2.
inline const std::string InitCom2Trace = "w2F9:00 w2FB:80 w2F8:18 w2F9:00 w2FB:03 w2FA:C7 w2FC:0B";
// A line just claimed at COM2: its UART programmed, then quiet long enough for the unit to drop a
// half frame that a run cut off may have left.
inline const std::string StartCom2Trace = InitCom2Trace + " p60";

// A 3-byte frame at COM2 with 5 ms after each byte.
inline std::string frameTrace(int command, int first, int second) {
    char text[64];
    std::snprintf(text, sizeof text, "w2F8:%02X p5 w2F8:%02X p5 w2F8:%02X p5", command, first,
                  second);
    return text;
}

inline const std::string LockTrace = frameTrace(0x41, 0, 0);
inline const std::string UnlockTrace = frameTrace(0x61, 0, 0);

// A speed typed by the operator: 10 ms around each byte, closed by the typed-speed marker.
inline std::string typedSpeedTrace(int command, int value) {
    char text[64];
    std::snprintf(text, sizeof text, "p10 w2F8:%02X p10 w2F8:%02X p10 w2F8:20 p10", command, value);
    return text;
}

// A frame that asks for a reply, at COM2: the receive FIFO is cleared before it and again as
// soon as its last byte is written, before the pause behind it.
inline std::string replyFrameTrace(int command, int first, int second) {
    char text[96];
    std::snprintf(text, sizeof text,
                  "r2FA:C1 w2FA:C3 w2F8:%02X p5 w2F8:%02X p5 w2F8:%02X r2FA:C1 w2FA:C3 p5", command,
                  first, second);
    return text;
}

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

// The reply, the closing pause, and for a byte received the line status once more: nothing
// behind it, so the reply is clean.
inline std::string closedReply(std::optional<std::uint8_t> reply, unsigned lateMs = 0) {
    return awaitedReply(reply, lateMs) + " p5" + (reply ? " r2FD:60" : "");
}

// The whole probe at COM2 with its reply.
inline std::string probeTrace(std::optional<std::uint8_t> reply, unsigned lateMs = 0) {
    return replyFrameTrace(0x45, 0, 0) + " " + closedReply(reply, lateMs);
}

// The line watched after an exchange without a clean reply, until it has been quiet for the
// unit's half-frame timeout: the line status every 1 ms.
inline std::string quietLineTrace() {
    std::string trace;
    for (unsigned i = 0; i < 50; ++i) {
        trace += "r2FD:60 p1 ";
    }
    return trace + "r2FD:60";
}

// An exchange that got no clean reply at any of its three asks: `ask` is one ask with the watch
// of the line behind it.
inline std::string askedThrice(const std::string& ask) {
    return ask + " #ask2 " + ask + " #ask3 " + ask;
}

// One EEPROM read at COM2: "R", the address and `second` (the address again, or 0), the reply.
inline std::string readTrace(std::uint8_t address, std::uint8_t second,
                             std::optional<std::uint8_t> reply) {
    return replyFrameTrace(0x52, address, second) + " " + closedReply(reply);
}

// A probe at COM2 that got no reply at any of its asks.
inline std::string unansweredProbeTrace() {
    return askedThrice(probeTrace(std::nullopt) + " " + quietLineTrace());
}
