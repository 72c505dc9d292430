/*
 * Words a reply for display, showing the received byte in two hex digits whenever there is one.
 */
#include "link/Reply.h"

#include <cstdio>

namespace devlink {

namespace {
std::string hex(std::uint8_t byte) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", unsigned{byte});
    return text;
}
}  // namespace

std::string ReplyText(const Reply& reply) {
    switch (reply.kind) {
        case Reply::Kind::Clean:
            return hex(reply.byte);
        case Reply::Kind::None:
            return "no reply";
        case Reply::Kind::Doubtful:
            return "no clean reply (" + hex(reply.byte) + " and more)";
    }
    // Reached only by a kind outside the enumerators; every path must return a string.
    return "no reply";
}

}  // namespace devlink
