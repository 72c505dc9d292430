#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "sim/LaserUnit.h"

// "57 05 50 executed": a frame as a test states what the unit saw.
inline std::string FrameText(const std::vector<std::uint8_t>& bytes,
                             sim::FrameRecord::Outcome outcome) {
    std::string text;
    for (std::uint8_t byte : bytes) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02X ", unsigned{byte});
        text += hex;
    }
    return text + sim::toString(outcome);
}

// The frames the unit saw, in order. A reply frame right after its twin counts once: the program
// asks again where a reply did not come clean, and only so.
inline std::vector<std::string> FramesSeen(const sim::LaserUnit& unit) {
    std::vector<std::string> frames;
    for (const sim::FrameRecord& frame : unit.frames) {
        const std::string text = FrameText(frame.bytes, frame.outcome);
        const bool asksReply = frame.bytes[0] == 0x45 || frame.bytes[0] == 0x52;
        if (frames.empty() || !asksReply || frames.back() != text) {
            frames.push_back(text);
        }
    }
    return frames;
}

// "address 69: 0x00, expected 0x0E" for each address where the unit's EEPROM is not `expected`.
inline std::vector<std::string> EepromDifferences(const sim::LaserUnit& unit,
                                                  const std::vector<std::uint8_t>& expected) {
    std::vector<std::string> differences;
    for (std::size_t a = 0; a < unit.eeprom.size() && a < expected.size(); ++a) {
        if (unit.eeprom[a] != expected[a]) {
            char text[48];
            std::snprintf(text, sizeof text, "address %zu: 0x%02X, expected 0x%02X", a,
                          unsigned{unit.eeprom[a]}, unsigned{expected[a]});
            differences.push_back(text);
        }
    }
    return differences;
}
