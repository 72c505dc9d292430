/*
 * Checks the exact text of the progress line for chosen counts and times.
 */
#include <gtest/gtest.h>

#include "cli/Progress.h"

namespace {

TEST(ProgressLine, FillsFiftyColumnsInProportion) {
    struct Case {
        int done;
        std::string expected;
    };
    const std::string hashes(50, '#');
    // Columns and percentage are rounded down: 127 of 128 gives 49.6 columns and 99.2 %, shown as
    // 49 and 99. So the bar is full only at 128, and one byte still shows an empty bar.
    for (const Case& c : {
             Case{0, "Reading | " + std::string(50, ' ') + " |   0% 0.00 s"},
             Case{1, "Reading | " + std::string(50, ' ') + " |   0% 0.00 s"},
             Case{64,
                  "Reading | " + hashes.substr(0, 25) + std::string(25, ' ') + " |  50% 0.00 s"},
             Case{127, "Reading | " + hashes.substr(0, 49) + " " + " |  99% 0.00 s"},
             Case{128, "Reading | " + hashes + " | 100% 0.00 s"},
         }) {
        EXPECT_EQ(cli::ProgressLine("Reading", c.done, 128, 0.0), c.expected) << c.done;
    }
    EXPECT_EQ(cli::ProgressLine("Writing", 128, 128, 2.574),
              "Writing | " + hashes + " | 100% 2.57 s");
}

}  // namespace
