/*
 * Turns the stream of port events into one line of text per frame. LineBytes reduces register
 * accesses to bytes on the line, and sent bytes gather in frame_ until it holds FrameLength of
 * them. A frame that asks for no reply is printed and cleared at once, so a full frame_ between
 * events means a probe or a read still waiting for its answer. Notes are printed as they come and
 * leave frame_ untouched.
 */
#include "cli/ExchangeWords.h"

#include <cctype>
#include <string>

#include "cli/AddressName.h"
#include "core/HexByte.h"
#include "device/UnitProtocol.h"
#include "link/Exchanges.h"

namespace cli {

namespace {

using Kind = LineBytes::Byte::Kind;

bool asksForReply(std::uint8_t command) {
    return command == device::CmdProbe || command == device::CmdReadByte;
}

// Needs a complete frame, since it indexes bytes up to frame[2].
std::string words(const std::vector<std::uint8_t>& frame) {
    const std::uint8_t command = frame[0];
    const std::string address = std::to_string(frame[1]) + " (" + PatternOf(frame[1]) + ")";
    switch (command) {
        case device::CmdProbe:
            return "probe";
        case device::CmdReadByte:
            return "read " + address;
        case device::CmdWriteByte:
            return "write " + address + ": " + core::HexByte(frame[2]);
        case device::CmdM1Speed:
            return "speed M1 " + std::to_string(frame[1]);
        case device::CmdM2Speed:
            return "speed M2 " + std::to_string(frame[1]);
        case device::CmdLock:
            return "lock";
        case device::CmdUnlock:
            return "unlock";
        default:
            return "frame " + core::HexByte(frame[0]) + " " + core::HexByte(frame[1]) + " " +
                   core::HexByte(frame[2]);
    }
}

// What the exchanges note about the line, in words: "asked again (2 of 3)".
std::string noteWords(const std::string& word) {
    // Takes the digits and dots from `from` on: "ask2" from 3 gives "2", "late:12.5" from 5 gives
    // "12.5". If nothing follows the number, substr cuts the huge count at the word's end.
    const auto number = [&](std::size_t from) {
        return word.substr(from, word.find_first_not_of("0123456789.", from) - from);
    };
    if (word.starts_with("ask")) {
        return "asked again (" + number(3) + " of " + std::to_string(devlink::MaxAsks) + ")";
    }
    if (word.starts_with("late:")) {
        return "the unit answered " + number(5) + " ms late: not taken for a reply";
    }
    if (word == "dropped") {
        return "a byte behind the reply read away";
    }
    if (word.starts_with("flush-late:")) {
        return "the receive FIFO was cleared " + number(11) +
               " ms after the frame's last byte: a reply could have gone with it";
    }
    return word;
}

}  // namespace

void ExchangeWords::record(const platform::PortEvent& event) {
    if (event.kind == platform::PortEvent::Kind::Note) {
        out_.line(noteWords(event.operation));
        return;
    }
    const std::optional<LineBytes::Byte> byte = bytes_.take(event);
    if (!byte) {
        return;
    }
    const bool awaiting = frame_.size() == device::FrameLength;
    if (byte->kind == Kind::Sent) {
        // A new frame begins while a reply is due, so the old one is closed before their bytes can
        // mix.
        if (awaiting) {
            out_.line(words(frame_) + ": no reply");
            frame_.clear();
        }
        frame_.push_back(byte->value);
        if (frame_.size() == device::FrameLength && !asksForReply(frame_[0])) {
            out_.line(words(frame_));
            frame_.clear();
        }
        return;
    }
    if (!awaiting) {
        return;
    }
    std::string reply = "no reply";
    if (byte->kind == Kind::Received) {
        // Only a probe's answer is shown as a letter: 0x4F prints as "O" after a probe but in hex
        // after a read.
        const bool letter = frame_[0] == device::CmdProbe && std::isprint(byte->value) != 0;
        reply =
            letter ? std::string(1, static_cast<char>(byte->value)) : core::HexByte(byte->value);
    }
    out_.line(words(frame_) + ": " + reply);
    frame_.clear();
}

}  // namespace cli
