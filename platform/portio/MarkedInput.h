#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace platform {

// What a terminal set to INPCK | PARMRK hands over, taken apart again: "\377 \0 x" is x received
// with a framing or parity error, "\377 \0 \0" a break, "\377 \377" a data byte 0xFF, anything
// else data as it is. A read may end inside a mark: its start is kept for the next read.
class MarkedInput {
public:
    struct Byte {
        std::uint8_t value = 0;
        std::uint8_t errors = 0;  // LSR bits
        bool operator==(const Byte&) const = default;
    };

    // How many raw bytes may be read for `room` decoded ones: a 0xFF kept from the read before
    // comes out with the next byte when the two make no mark.
    std::size_t rawRoom(std::size_t room) const {
        return state_ == State::Escape ? (room == 0 ? 0 : room - 1) : room;
    }
    // Decodes `raw`, at most rawRoom(out.size()) bytes, into `out`; returns how many came out.
    // `parityChecked`: the line has a parity bit.
    std::size_t decode(std::span<const std::uint8_t> raw, bool parityChecked, std::span<Byte> out);
    // Forgets a mark begun: after a flush, or on a device that is new.
    void reset() { state_ = State::Data; }

private:
    enum class State { Data, Escape, Marked };
    State state_ = State::Data;
};

}  // namespace platform
