#include "platform/portio/MarkedInput.h"

#include "device/Uart16550Registers.h"

namespace platform {

namespace {

using namespace device::uart;

constexpr std::uint8_t MarkStart = 0xFF;
constexpr std::uint8_t MarkError = 0x00;

}  // namespace

std::size_t MarkedInput::decode(std::span<const std::uint8_t> raw, bool parityChecked,
                                std::span<Byte> out) {
    std::size_t count = 0;
    for (const std::uint8_t byte : raw) {
        switch (state_) {
            case State::Data:
                if (byte == MarkStart) {
                    state_ = State::Escape;
                } else {
                    out[count++] = {byte, 0};
                }
                break;
            case State::Escape:
                if (byte == MarkError) {
                    state_ = State::Marked;
                    break;
                }
                // "\377 \377" is one 0xFF. Any other byte after a lone 0xFF comes from a driver
                // that does not mark: both are data.
                out[count++] = {MarkStart, 0};
                if (byte != MarkStart) {
                    out[count++] = {byte, 0};
                }
                state_ = State::Data;
                break;
            case State::Marked:
                // A 0x00 with an error cannot be told from a break; on a line it is one. The
                // terminal says "error" alone: with a parity bit on the line that is most
                // likely the parity, without one it can only be the stop bit.
                if (byte == 0) {
                    out[count++] = {0, LsrBreak};
                } else {
                    out[count++] = {byte, parityChecked ? LsrParityError : LsrFramingError};
                }
                state_ = State::Data;
                break;
        }
    }
    return count;
}

}  // namespace platform
