/*
 * Renders a recorded frame as one line of text, building it up piece by piece through a small
 * reused buffer.
 */
#include "sim/FrameLog.h"

#include <array>
#include <cstdio>

namespace sim {

std::string FormatFrame(const FrameRecord& frame, std::int64_t originNs) {
    std::array<char, 64> text{};
    std::snprintf(text.data(), text.size(), "%.6f s ", double(frame.startNs - originNs) / 1e9);
    std::string line = text.data();
    for (std::uint8_t byte : frame.bytes) {
        std::snprintf(text.data(), text.size(), " %02X", unsigned{byte});
        line += text.data();
    }
    // A one-byte frame has no gaps and skips this part; otherwise a gap of 5,080,000 ns prints as
    // 5.08.
    if (!frame.gapsNs.empty()) {
        line += "  gaps";
        for (std::int64_t gap : frame.gapsNs) {
            std::snprintf(text.data(), text.size(), " %.2f", double(gap) / 1e6);
            line += text.data();
        }
        line += " ms";
    }
    return line + "  " + toString(frame.outcome);
}

}  // namespace sim
