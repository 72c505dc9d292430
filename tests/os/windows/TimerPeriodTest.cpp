#include <gtest/gtest.h>

#include "platform/os/TimerPeriod.h"

namespace {

// The fallback for systems without high-resolution timers finds the multimedia library and its
// calls by name at run time: a wrong name would only show as 15.6 ms pauses there.
TEST(OneMillisecondTimerPeriod, IsGrantedByTheSystem) {
    const platform::OneMillisecondTimerPeriod period;
    EXPECT_TRUE(period.held());
}

}  // namespace
