#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace devlink {

// What came back for a frame that asks for a reply. The unit's answer is exactly one byte that
// arrived after the frame had gone out, with nothing behind it before the exchange ended: a late
// duplicate, an echo or noise must never pass for it.
struct Reply {
    enum class Kind {
        Clean,     // that one byte
        None,      // nothing within the bound
        Doubtful,  // a byte, and another behind it
        Garbled,   // a byte the UART received with a line error (framing, parity, break)
        Unproven,  // the receive FIFO was cleared too late to tell the reply from what came before
    };
    Kind kind = Kind::None;
    std::uint8_t byte = 0;  // the first byte received; 0 when none came
    unsigned asks = 1;      // how often the frame went out
    // How long after its time a byte came that was too late to be taken for any reply, in ms.
    std::optional<unsigned> lateMs;

    static Reply Of(Kind kind, std::uint8_t first) {
        Reply reply;
        reply.kind = kind;
        reply.byte = first;
        return reply;
    }
    static Reply Clean(std::uint8_t byte) { return Of(Kind::Clean, byte); }
    static Reply Doubtful(std::uint8_t first) { return Of(Kind::Doubtful, first); }

    bool clean() const { return kind == Kind::Clean; }
    // The unit's answer, when it came clean.
    std::optional<std::uint8_t> answer() const {
        return clean() ? std::optional{byte} : std::nullopt;
    }
    bool operator==(const Reply&) const = default;
};

// "0x4F", "no reply", "no reply (the unit answered 72 ms late)", "no clean reply (0x4F and
// more)", "no clean reply (0x00 with a line error)" or "no clean reply (the receive FIFO was
// cleared too late)".
std::string ReplyText(const Reply& reply);

}  // namespace devlink
