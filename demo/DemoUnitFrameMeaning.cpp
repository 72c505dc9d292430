/*
 * Turns a recorded frame into a phrase for people. describeFrame gets the command's wording from
 * the bytes that arrived, then adds the outcome around it. Frames may be cut short, so each data
 * byte is looked at only after the length shows it is there.
 */
#include "demo/DemoUnitFrameMeaning.h"

#include <cstdint>
#include <vector>

#include "core/HexByte.h"
#include "device/UnitProtocol.h"

namespace demo {

namespace {

using namespace device;

// Where an address lies in the pattern table; nothing for one outside the EEPROM.
std::string patternOf(std::uint8_t address) {
    if (address >= EepromSize) {
        return {};
    }
    // The table's two halves share pattern numbers: address 0x52 is 82, and 82 % 64 = 18 in the
    // upper half, giving "pattern 18 M2".
    return " (pattern " + std::to_string(address % PatternCount) +
           (address < PatternCount ? " M1)" : " M2)");
}

// As much of the command as the bytes that arrived tell.
std::string command(const std::vector<std::uint8_t>& bytes) {
    // The command byte itself is read without a length check, so a frame must hold at least one
    // byte.
    const bool hasFirst = bytes.size() > 1;
    const bool hasSecond = bytes.size() > 2;
    switch (bytes[0]) {
        case CmdProbe:
            return "probe";
        case CmdM1Speed:
        case CmdM2Speed: {
            std::string text = bytes[0] == CmdM1Speed ? "M1 speed" : "M2 speed";
            if (hasFirst) {
                text += " " + std::to_string(bytes[1]);
            }
            if (hasSecond && bytes[2] == TypedSpeedMarker) {
                text += " (typed)";
            }
            return text;
        }
        case CmdLock:
            return "keypad lock";
        case CmdUnlock:
            return "keypad unlock";
        case CmdReadByte:
        case CmdWriteByte: {
            std::string text = bytes[0] == CmdReadByte ? "EEPROM read" : "EEPROM write";
            if (hasFirst) {
                text += " " + core::HexByte(bytes[1]);
            }
            // Only a write carries a value in its third byte; for a read that byte is left out of
            // the text.
            if (hasSecond && bytes[0] == CmdWriteByte) {
                text += " = " + core::HexByte(bytes[2]);
            }
            if (hasFirst) {
                text += patternOf(bytes[1]);
            }
            return text;
        }
        default:
            return "byte " + core::HexByte(bytes[0]);
    }
}

}  // namespace

std::string describeFrame(const sim::FrameRecord& frame) {
    const std::string what = command(frame.bytes);
    switch (frame.outcome) {
        case sim::FrameRecord::Outcome::Executed:
            return what;
        case sim::FrameRecord::Outcome::Dropped:
            return "dropped half frame: " + what;
        case sim::FrameRecord::Outcome::Rejected:
            return "rejected: " + what;
        case sim::FrameRecord::Outcome::Ignored:
            return what + ", not a command";
    }
    // Reached only if outcome holds a value outside the four cases.
    return what;
}

}  // namespace demo
