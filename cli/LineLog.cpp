/*
 * Hands the log one line per byte sent or received; register accesses that moved no byte leave no
 * line.
 */
#include "cli/LineLog.h"

#include <cstdio>

namespace cli {

void LineLog::record(const platform::PortEvent& event) {
    const std::optional<LineBytes::Byte> byte = bytes_.take(event);
    if (!byte || byte->kind == LineBytes::Byte::Kind::NoneReceived) {
        return;
    }
    // Four characters and the terminator, as in "> 45".
    char text[8];
    std::snprintf(text, sizeof text, "%c %02X",
                  byte->kind == LineBytes::Byte::Kind::Sent ? '>' : '<', unsigned{byte->value});
    file_.timed(text);
}

}  // namespace cli
