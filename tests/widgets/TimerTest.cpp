/*
 * Checks timers on clocks that move only when a test moves them, so each tick time is exact.
 * Scheduled pairs a VirtualClock with a VirtualTimerScheduler and logs which callback ran when;
 * Timer adds a TTimer that gets its ticks from that scheduler. The DueTimes tests use Stepped,
 * which stands in for a toolkit below DueTimeScheduler: the base class asks for a wake-up through
 * wakeAt, the test delivers it with wakeUp, and the base then runs the callbacks that are due. The
 * last test covers the choice of timer ids by itself.
 */
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <set>
#include <vector>

#include "core/Clock.h"
#include "platform/widgets/DueTimeScheduler.h"
#include "platform/widgets/TTimer.h"
#include "platform/widgets/headless/VirtualTimerScheduler.h"

using core::VirtualClock;
using platform::DueTimeScheduler;
using platform::EOutOfResources;
using platform::TTimer;
using platform::VirtualTimerScheduler;

namespace {

std::int64_t nowMs(const VirtualClock& clock) {
    // Whole milliseconds; the division drops any remainder.
    return clock.nowNs() / 1'000'000;
}

struct Scheduled : testing::Test {
    VirtualClock clock;
    // Bound to `clock`, which therefore has to be declared first.
    VirtualTimerScheduler timers{clock};
    std::vector<std::pair<char, std::int64_t>> log;

    std::function<void()> logAs(char name) {
        // The time is read when the callback runs, not when it is made.
        return [this, name] { log.emplace_back(name, nowMs(clock)); };
    }
};

TEST_F(Scheduled, TimersFireAtTheirDeadlinesEarliestFirstAndTiesInStartOrder) {
    EXPECT_NE(timers.start(30, logAs('a')), 0);
    EXPECT_NE(timers.start(20, logAs('b')), 0);
    timers.advanceMs(65);
    // Both are due at 60, and 'a' goes first because it was started first, although 'b' has the
    // shorter interval. The clock then runs on to 65, past the last tick.
    const std::vector<std::pair<char, std::int64_t>> expected = {
        {'b', 20}, {'a', 30}, {'b', 40}, {'a', 60}, {'b', 60}};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(nowMs(clock), 65);
}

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
    // The tick at 10 ends at 15, so the one at 20 is on time. That one ends at 45, having missed
    // 30 and 40; no tick makes up for them, and the next comes at 45 + 10 = 55.
    const std::vector<std::pair<char, std::int64_t>> expected = {
        {'t', 10}, {'t', 20}, {'t', 55}, {'t', 65}};
    EXPECT_EQ(log, expected);
}

TEST_F(Scheduled, RunDueFiresWhatTheClockHasPassedOnceWithoutMovingIt) {
    timers.start(10, logAs('t'));
    timers.runDue();
    EXPECT_TRUE(log.empty());

    // Moves the clock behind the scheduler's back, past the due times 10, 20 and 30. The first
    // runDue makes one tick of them, the second finds nothing due.
    clock.advanceMs(35);
    timers.runDue();
    timers.runDue();
    EXPECT_EQ(log, (std::vector<std::pair<char, std::int64_t>>{{'t', 35}}));
    EXPECT_EQ(nowMs(clock), 35);

    timers.advanceMs(10);
    // Counted from the late tick at 35, not from the missed due time at 30.
    EXPECT_EQ(log.back(), std::make_pair('t', std::int64_t{45}));
}

TEST_F(Scheduled, ATimerStoppedInItsTickNeverFiresAgain) {
    int id = 0;
    // `id` is captured by reference because it gets its value after the lambda is made. It is set
    // by the time advanceMs runs the tick.
    id = timers.start(10, [&] {
        log.emplace_back('t', nowMs(clock));
        timers.stop(id);
    });
    timers.advanceMs(100);
    EXPECT_EQ(log.size(), 1u);
    EXPECT_EQ(timers.activeCount(), 0u);
}

TEST_F(Scheduled, RefuseNextRefusesOneStartOnly) {
    // The refused start returns 0, which is never a valid id here, and uses up the flag, so the
    // next two starts succeed.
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

struct Timer : Scheduled {
    // As a member of the derived struct it is destroyed before the scheduler it refers to.
    TTimer timer{timers};
    std::vector<std::int64_t> ticks;

    void SetUp() override {
        timer.OnTimer = [this] { ticks.push_back(nowMs(clock)); };
    }
};

TEST_F(Timer, StartsDisabledAtOneSecondAndFirstTicksAFullIntervalAfterEnabling) {
    EXPECT_FALSE(timer.enabled());
    EXPECT_EQ(timer.interval(), 1000);
    timers.advanceMs(300);
    EXPECT_EQ(timers.activeCount(), 0u);

    timer.setEnabled(true);
    EXPECT_TRUE(timer.enabled());
    timers.advanceMs(2500);
    // Enabled at 300, so the ticks fall at 1300 and 2300; the time that passed while disabled does
    // not count.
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

TEST_F(Timer, ANewIntervalWhileEnabledCountsDownAfreshTheSameOneRestartsNothing) {
    timer.setEnabled(true);
    timers.advanceMs(600);
    // Setting the interval it already has must not restart the countdown: the tick still comes at
    // 1000, not at 1600.
    timer.setInterval(1000);
    timers.advanceMs(400);
    EXPECT_EQ(ticks, (std::vector<std::int64_t>{1000}));

    timers.advanceMs(200);
    // Set at 1200, so ticks come at 1700 and 2200. The old due time of 2000 is dropped along with
    // the old system timer, which leaves one active.
    timer.setInterval(500);
    EXPECT_EQ(timer.interval(), 500);
    timers.advanceMs(1000);
    EXPECT_EQ(ticks, (std::vector<std::int64_t>{1000, 1700, 2200}));
    EXPECT_EQ(timers.activeCount(), 1u);
}

TEST_F(Timer, AnIntervalSetWhileDisabledIsOnlyStored) {
    timer.setInterval(200);
    timers.advanceMs(1000);
    EXPECT_TRUE(ticks.empty());
    EXPECT_FALSE(timer.enabled());

    timer.setEnabled(true);
    timers.advanceMs(200);
    // Enabled at 1000 with the stored 200.
    EXPECT_EQ(ticks, (std::vector<std::int64_t>{1200}));
}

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
    // Set after enabling, so the refusal hits the restart that the new interval needs. The old
    // system timer is gone by then, and the timer ends up disabled instead of running at its
    // former interval.
    timers.refuseNext = true;
    EXPECT_THROW(timer.setInterval(300), EOutOfResources);
    EXPECT_FALSE(timer.enabled());
    EXPECT_EQ(timers.activeCount(), 0u);
}

TEST_F(Scheduled, ADestroyedTimerGivesItsSystemTimerBack) {
    {
        // A local timer, since its destruction has to happen while the scheduler can still be
        // queried.
        TTimer timer(timers);
        timer.setEnabled(true);
        EXPECT_EQ(timers.activeCount(), 1u);
    }
    EXPECT_EQ(timers.activeCount(), 0u);
}

// The scheduler as a toolkit sees it: a clock that moves only when told, and the wake-up it was
// asked for.
class Stepped final : public DueTimeScheduler {
public:
    // The tests fill the setting in this order: how early a wake-up may be asked for, the shortest
    // interval, and whether late ticks keep to the grid.
    explicit Stepped(Setting setting) : DueTimeScheduler(setting) {}

    Time clock{0};
    // Empty while no wake-up is wanted; wakeUp needs a value here.
    std::optional<Time> asked;
    // The times the scheduler chose to wait for after waking early.
    std::vector<Time> waits;

    // The wake-up comes, `late` after the time asked for.
    void wakeUp(Time late = Time::zero()) {
        // A negative `late` wakes too soon, but the clock itself never runs backwards.
        clock = std::max(clock, *asked + late);
        wake();
    }

private:
    Time now() const override { return clock; }
    bool wakeAt(Time at) override {
        // Just noted: no tick comes until the test calls wakeUp.
        asked = at;
        return true;
    }
    void wakeNever() override { asked.reset(); }
    void waitUntil(Time at) override {
        waits.push_back(at);
        clock = std::max(clock, at);
    }
};

using Ms = std::chrono::duration<double, std::milli>;

double ms(DueTimeScheduler::Time time) {
    return Ms(time).count();
}

DueTimeScheduler::Time fromMs(double ms) {
    // The cast cuts anything finer than the scheduler's own time unit.
    return std::chrono::duration_cast<DueTimeScheduler::Time>(Ms(ms));
}

TEST(DueTimes, AWakeUpIsAskedATwentiethOfTheIntervalEarlyAtMostTheToolkitsLongestAndTheRestWaited) {
    struct Case {
        int intervalMs;
        double longestEarlyMs;
        double shortestMs;
        double wakeMs;
    };
    // The lead is the smaller of interval / 20 and the longest allowed. For 1000 that is min(50,
    // 5) = 5, so 995; for 10 it is 0.5, so 9.5. Zero and negative intervals are raised to the
    // shortest.
    const Case cases[] = {
        {1000, 5, 0, 995},  {1000, 2, 0, 998}, {40, 5, 0, 38}, {10, 5, 0, 9.5},
        {1000, 0, 0, 1000}, {0, 5, 0, 0},      {0, 0, 1, 1},   {-5, 0, 1, 1},
    };
    for (const Case& c : cases) {
        Stepped timers({fromMs(c.longestEarlyMs), fromMs(c.shortestMs), true});
        std::vector<double> ticks;
        timers.start(c.intervalMs, [&] { ticks.push_back(ms(timers.clock)); });
        ASSERT_TRUE(timers.asked) << c.intervalMs;
        EXPECT_DOUBLE_EQ(ms(*timers.asked), c.wakeMs) << c.intervalMs << " " << c.longestEarlyMs;
        timers.wakeUp();
        const double dueMs = std::max<double>(c.intervalMs, c.shortestMs);
        EXPECT_EQ(ticks, std::vector<double>{dueMs}) << c.intervalMs << " " << c.longestEarlyMs;
        // A wait follows just when the wake-up came before the due time.
        const std::vector<DueTimeScheduler::Time> waits =
            c.wakeMs < dueMs ? std::vector{fromMs(dueMs)} : std::vector<DueTimeScheduler::Time>{};
        EXPECT_EQ(timers.waits, waits) << c.intervalMs << " " << c.longestEarlyMs;
    }
}

TEST(DueTimes, AWakeUpBeforeItsTimeOrForAStoppedTimerTicksNothingAndAsksForTheNext) {
    Stepped timers({fromMs(5), {}, true});
    int ticks = 0;
    const int first = timers.start(100, [&] { ++ticks; });
    timers.start(300, [&] { ++ticks; });
    EXPECT_DOUBLE_EQ(ms(*timers.asked), 95);

    timers.clock = fromMs(90);
    // Wakes at 90, short of the 95 asked for, so the same wake-up is asked for again.
    timers.wakeUp(fromMs(-5));
    EXPECT_EQ(ticks, 0);
    EXPECT_DOUBLE_EQ(ms(*timers.asked), 95);

    timers.stop(first);
    // Stopping the first timer leaves its wake-up at 95 standing. It finds nothing to tick and
    // moves the request on to 300 - 5 = 295.
    timers.wakeUp();
    EXPECT_EQ(ticks, 0);
    EXPECT_TRUE(timers.waits.empty());
    EXPECT_DOUBLE_EQ(ms(*timers.asked), 295);

    // The second timer has id 2, as ids count up from 1. With no timer left, the request is
    // withdrawn.
    timers.stop(2);
    EXPECT_FALSE(timers.asked);
}

// Held up past its next due times, a timer does not tick for each one it missed.
TEST(DueTimes, ALateTickKeepsTheGridOrStartsAFreshIntervalAsTheToolkitSays) {
    struct Case {
        bool keepsTheGrid;
        double heldUntilMs;
        double nextMs;
    };
    // Held until 3500, the grid gives the next multiple, 4000, and a fresh interval gives 4500.
    // Held until exactly 2000, the tick due then is not missed, so both settings agree.
    const Case cases[] = {
        {true, 3500, 4000},   {false, 3500, 4500},     {true, 2000, 2000}, {false, 2000, 2000},
        {true, 2000.5, 3000}, {false, 2000.5, 3000.5}, {true, 1400, 2000}, {false, 1400, 2000},
    };
    for (const Case& c : cases) {
        Stepped timers({{}, {}, c.keepsTheGrid});
        std::vector<double> ticks;
        timers.start(1000, [&] {
            ticks.push_back(ms(timers.clock));
            if (ticks.size() == 1) {
                timers.clock = fromMs(c.heldUntilMs);
            }
        });
        timers.wakeUp();
        timers.wakeUp();
        EXPECT_EQ(ticks, (std::vector<double>{1000, c.nextMs}))
            << c.keepsTheGrid << " " << c.heldUntilMs;
    }
}

// A tick that opens a box waits in the box's loop, which takes the wake-ups meanwhile.
TEST(DueTimes, WhileATickWaitsTheOtherTimersTickButItDoesNot) {
    Stepped timers({{}, {}, true});
    std::vector<std::pair<char, double>> log;
    timers.start(100, [&] {
        log.emplace_back('a', ms(timers.clock));
        // The fourth entry is the first tick of 'a', at 100. The loop inside it serves 'b' from
        // 120 to 240, while the due time of 'a' at 200 passes without a nested tick.
        if (log.size() == 4) {
            while (timers.asked && *timers.asked <= fromMs(250)) {
                timers.wakeUp();
            }
            timers.clock = fromMs(250);
        }
    });
    timers.start(30, [&] { log.emplace_back('b', ms(timers.clock)); });
    // 'b' is never stopped, so a wake-up is always asked for here.
    while (ms(*timers.asked) < 320) {
        timers.wakeUp();
    }
    const std::vector<std::pair<char, double>> expected = {
        {'b', 30},  {'b', 60},  {'b', 90},  {'a', 100}, {'b', 120}, {'b', 150},
        {'b', 180}, {'b', 210}, {'b', 240}, {'b', 270}, {'a', 300}, {'b', 300}};
    EXPECT_EQ(log, expected);
}

TEST(DueTimes, IdsRunToTheLargestIntThenFromOnePastThoseInUse) {
    constexpr int largest = std::numeric_limits<int>::max();
    struct Case {
        int last;
        std::set<int> inUse;
        int next;
    };
    // The id after the last one is tried first, whatever lower ids are in use. Past the largest
    // int the count restarts at 1: with the largest, 1 and 2 taken, the result is 3.
    const Case cases[] = {
        {0, {}, 1},
        {41, {1, 2}, 42},
        {largest - 1, {}, largest},
        {largest, {}, 1},
        {largest - 1, {largest, 1, 2}, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::NextTimerId(c.last, [&](int id) { return c.inUse.contains(id); }),
                  c.next)
            << c.last;
    }
}

}  // namespace
