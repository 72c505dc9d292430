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
    };
    Kind kind = Kind::None;
    std::uint8_t byte = 0;  // the first byte received; 0 when none came

    static Reply Clean(std::uint8_t byte) { return {Kind::Clean, byte}; }
    static Reply Doubtful(std::uint8_t first) { return {Kind::Doubtful, first}; }

    bool clean() const { return kind == Kind::Clean; }
    // The unit's answer, when it came clean.
    std::optional<std::uint8_t> answer() const {
        return clean() ? std::optional{byte} : std::nullopt;
    }
    bool operator==(const Reply&) const = default;
};

// "0x4F", "no reply", or "no clean reply (0x4F and more)".
std::string ReplyText(const Reply& reply);

}  // namespace devlink
