/*
 * Puts the outcome of an exchange into words, chosen by its kind alone, except that a missing
 * reply also tells how late a byte came.
 */
#include "link/Reply.h"

#include "core/HexByte.h"

namespace devlink {

std::string ReplyText(const Reply& reply) {
    switch (reply.kind) {
        case Reply::Kind::Clean:
            return core::HexByte(reply.byte);
        case Reply::Kind::None:
            // Tests whether a lateness was noted, not its value, so 0 still reads "0 ms late".
            return reply.lateMs ? "no reply (the unit answered " + std::to_string(*reply.lateMs) +
                                      " ms late)"
                                : "no reply";
        case Reply::Kind::Doubtful:
            return "no clean reply (" + core::HexByte(reply.byte) + " and more)";
        case Reply::Kind::Garbled:
            return "no clean reply (" + core::HexByte(reply.byte) + " with a line error)";
        case Reply::Kind::Unproven:
            return "no clean reply (the receive FIFO was cleared too late)";
    }
    return "no reply";
}

}  // namespace devlink
