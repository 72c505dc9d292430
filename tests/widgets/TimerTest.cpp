/*
 * Tests the virtual timer scheduler first and then TTimer on top of it, all on a clock that moves
 * only when told to. Advancing the scheduler moves the clock from deadline to deadline and runs
 * the handlers there, so the logged times are exact. Advancing the clock alone fires nothing until
 * the scheduler is asked to run what is due. Counting the active timers shows whether a TTimer has
 * given its system timer back.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/Clock.h"
#include "platform/widgets/TTimer.h"
#include "platform/widgets/headless/VirtualTimerScheduler.h"

using core::VirtualClock;
using platform::EOutOfResources;
using platform::TTimer;
using platform::VirtualTimerScheduler;

namespace {

// Nanoseconds are cut down to whole milliseconds.
std::int64_t nowMs(const VirtualClock& clock) {
    return clock.nowNs() / 1'000'000;
}

// The clock comes before the scheduler that is built on it.
struct Scheduled : testing::Test {
    VirtualClock clock;
    VirtualTimerScheduler timers{clock};
    std::vector<std::pair<char, std::int64_t>> log;

    // The time is read when the handler runs, not when it is made. The handler holds the fixture's
    // address, so it must not outlive the test.
    std::function<void()> logAs(char name) {
        return [this, name] { log.emplace_back(name, nowMs(clock)); };
    }
};

// Both are due at 60, and a goes first because it was started first, although b has the shorter
// interval. The clock then moves on to the full 65, past the last deadline.
TEST_F(Scheduled, TimersFireAtTheirDeadlinesEarliestFirstAndTiesInStartOrder) {
    EXPECT_NE(timers.start(30, logAs('a')), 0);
    EXPECT_NE(timers.start(20, logAs('b')), 0);
    timers.advanceMs(65);
    const std::vector<std::pair<char, std::int64_t>> expected = {
        {'b', 20}, {'a', 30}, {'b', 40}, {'a', 60}, {'b', 60}};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(nowMs(clock), 65);
}

// The first pause ends at 15, so the tick at 20 stays on time. The second ends at 45, past the
// deadlines at 30 and 40: these are not made up, and the next tick comes at 45 + 10 = 55, then 65.
TEST_F(Scheduled, LateTicksAreCoalescedIntoOneAndTheNextIsAFullIntervalLater) {
    // The first handler's pause stays within the interval, the second's overruns it.
    std::vector<unsigned> pauses = {5, 25};
    timers.start(10, [&] {
        log.emplace_back('t', nowMs(clock));
        if (!pauses.empty()) {
            clock.advanceMs(pauses.front());
            pauses.erase(pauses.begin());
        }
    });
    timers.advanceMs(70);
    const std::vector<std::pair<char, std::int64_t>> expected = {
        {'t', 10}, {'t', 20}, {'t', 55}, {'t', 65}};
    EXPECT_EQ(log, expected);
}

// The clock jumps over the deadlines at 10, 20 and 30, which gives one tick at 35. The second call
// finds nothing due, and the next tick follows a full interval later, at 45.
TEST_F(Scheduled, RunDueFiresWhatTheClockHasPassedOnceWithoutMovingIt) {
    timers.start(10, logAs('t'));
    timers.runDue();
    EXPECT_TRUE(log.empty());

    clock.advanceMs(35);
    timers.runDue();
    timers.runDue();
    EXPECT_EQ(log, (std::vector<std::pair<char, std::int64_t>>{{'t', 35}}));
    EXPECT_EQ(nowMs(clock), 35);

    timers.advanceMs(10);
    EXPECT_EQ(log.back(), std::make_pair('t', std::int64_t{45}));
}

TEST_F(Scheduled, ATimerStoppedInItsTickNeverFiresAgain) {
    // Declared before the start because the handler refers to it and reads it only once the timer
    // ticks, when the id has been stored.
    int id = 0;
    id = timers.start(10, [&] {
        log.emplace_back('t', nowMs(clock));
        timers.stop(id);
    });
    timers.advanceMs(100);
    EXPECT_EQ(log.size(), 1u);
    EXPECT_EQ(timers.activeCount(), 0u);
}

// A refused start returns 0, which is therefore never the id of a running timer. The flag clears
// itself after one use.
TEST_F(Scheduled, RefuseNextRefusesOneStartOnly) {
    timers.refuseNext = true;
    EXPECT_EQ(timers.start(10, logAs('a')), 0);
    const int first = timers.start(10, logAs('b'));
    const int second = timers.start(10, logAs('c'));
    EXPECT_NE(first, 0);
    EXPECT_NE(second, 0);
    EXPECT_NE(first, second);
    timers.advanceMs(10);
    EXPECT_EQ(log, (std::vector<std::pair<char, std::int64_t>>{{'b', 10}, {'c', 10}}));
}

// The scheduler is in the base, so it exists before the timer and is still there when the timer is
// destroyed.
struct Timer : Scheduled {
    TTimer timer{timers};
    std::vector<std::int64_t> ticks;

    void SetUp() override {
        timer.OnTimer = [this] { ticks.push_back(nowMs(clock)); };
    }
};

// The interval counts from enabling, not from creation: enabled at 300, it ticks at 1300 and 2300,
// and the clock stops at 2800.
TEST_F(Timer, StartsDisabledAtOneSecondAndFirstTicksAFullIntervalAfterEnabling) {
    EXPECT_FALSE(timer.enabled());
    EXPECT_EQ(timer.interval(), 1000);
    timers.advanceMs(300);
    EXPECT_EQ(timers.activeCount(), 0u);

    timer.setEnabled(true);
    EXPECT_TRUE(timer.enabled());
    timers.advanceMs(2500);
    EXPECT_EQ(ticks, (std::vector<std::int64_t>{1300, 2300}));
}

TEST_F(Timer, DisablingStopsTheTicks) {
    timer.setEnabled(true);
    timers.advanceMs(1000);
    timer.setEnabled(false);
    timers.advanceMs(5000);
    EXPECT_EQ(ticks, (std::vector<std::int64_t>{1000}));
    EXPECT_FALSE(timer.enabled());
    EXPECT_EQ(timers.activeCount(), 0u);
}

// Setting the same 1000 at 600 keeps the tick due at 1000. The new 500, set at 1200, starts over
// and gives 1700 and 2200. The old timer must be gone by then, or it would tick at 2000 too.
TEST_F(Timer, ANewIntervalWhileEnabledCountsDownAfreshTheSameOneRestartsNothing) {
    timer.setEnabled(true);
    timers.advanceMs(600);
    timer.setInterval(1000);
    timers.advanceMs(400);
    EXPECT_EQ(ticks, (std::vector<std::int64_t>{1000}));

    timers.advanceMs(200);
    timer.setInterval(500);
    EXPECT_EQ(timer.interval(), 500);
    timers.advanceMs(1000);
    EXPECT_EQ(ticks, (std::vector<std::int64_t>{1000, 1700, 2200}));
    EXPECT_EQ(timers.activeCount(), 1u);
}

// Enabled at 1000, it uses the stored 200 and ticks at 1200.
TEST_F(Timer, AnIntervalSetWhileDisabledIsOnlyStored) {
    timer.setInterval(200);
    timers.advanceMs(1000);
    EXPECT_TRUE(ticks.empty());
    EXPECT_FALSE(timer.enabled());

    timer.setEnabled(true);
    timers.advanceMs(200);
    EXPECT_EQ(ticks, (std::vector<std::int64_t>{1200}));
}

// A refusal can also hit a running timer, since a new interval needs a new system timer. The old
// one is not kept in that case: the timer ends up disabled with nothing active.
TEST_F(Timer, ARefusedTimerThrowsAndStaysDisabled) {
    timers.refuseNext = true;
    try {
        timer.setEnabled(true);
        FAIL() << "no EOutOfResources";
    } catch (const EOutOfResources& error) {
        EXPECT_STREQ(error.what(), "Not enough timers available");
    }
    EXPECT_FALSE(timer.enabled());
    timers.advanceMs(5000);
    EXPECT_TRUE(ticks.empty());

    timer.setEnabled(true);
    timers.refuseNext = true;
    EXPECT_THROW(timer.setInterval(300), EOutOfResources);
    EXPECT_FALSE(timer.enabled());
    EXPECT_EQ(timers.activeCount(), 0u);
}

// The inner block ends the timer's life while it is still enabled, so its destructor has to stop
// the system timer.
TEST_F(Scheduled, ADestroyedTimerGivesItsSystemTimerBack) {
    {
        TTimer timer(timers);
        timer.setEnabled(true);
        EXPECT_EQ(timers.activeCount(), 1u);
    }
    EXPECT_EQ(timers.activeCount(), 0u);
}

}  // namespace
