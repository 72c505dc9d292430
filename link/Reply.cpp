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
            return reply.lateMs ? "no reply (the unit answered " + std::to_string(*reply.lateMs) +
                                      " ms late)"
                                : "no reply";
        case Reply::Kind::Doubtful:
            return "no clean reply (" + hex(reply.byte) + " and more)";
        case Reply::Kind::Garbled:
            return "no clean reply (" + hex(reply.byte) + " with a line error)";
        case Reply::Kind::Unproven:
            return "no clean reply (the receive FIFO was cleared too late)";
    }
    return "no reply";
}

}  // namespace devlink
