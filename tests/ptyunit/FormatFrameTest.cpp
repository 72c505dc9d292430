/*
 * Checks the text of a logged frame against whole expected lines, one for each outcome.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/FrameLog.h"

namespace {

using sim::FrameRecord;
using Outcome = FrameRecord::Outcome;

TEST(FormatFrame, ShowsTimeSinceOriginBytesGapsAndOutcome) {
    struct Case {
        FrameRecord frame;
        std::int64_t originNs;
        std::string expected;
    };
    // Times are rounded, not cut: 12'345'678'900 ns gives 12.345679 s, and a gap of 5'074'999 ns
    // stays just under the half and gives 5.07 ms. A frame of one byte has no gaps, so that part
    // is left out.
    const std::vector<Case> cases{
        {{12'345'678'900, {0x45, 0x00, 0x00}, {5'080'000, 5'074'999}, Outcome::Executed},
         0,
         "12.345679 s  45 00 00  gaps 5.08 5.07 ms  executed"},
        {{2'000'000'000, {0xAB}, {}, Outcome::Ignored}, 1'500'000'000, "0.500000 s  AB  ignored"},
        {{7'000'000, {0x52, 0x0F}, {61'000'000}, Outcome::Dropped},
         7'000'000,
         "0.000000 s  52 0F  gaps 61.00 ms  dropped"},
        {{1'000, {0x57, 0xC8, 0x01}, {10'000'000, 9'994'000}, Outcome::Rejected},
         0,
         "0.000001 s  57 C8 01  gaps 10.00 9.99 ms  rejected"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sim::FormatFrame(c.frame, c.originNs), c.expected);
    }
}

}  // namespace
