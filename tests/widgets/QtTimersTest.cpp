#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QEventLoop>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/widgets/qt/QtTimerScheduler.h"

namespace {

// The playback timer's ticks: a coarse timer would come up to 5 % of the period early or late,
// and even a precise one wakes a little late, so the event loop's timer is set a little early.
TEST(QtTimers, StartRegistersAPreciseEventLoopTimerThatWakesEarlyAndStopRemovesIt) {
    platform::QtTimerScheduler timers;
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    const int id = timers.start(1000, [] {});
    ASSERT_NE(id, 0);
    const QList<QAbstractEventDispatcher::TimerInfo> registered =
        dispatcher->registeredTimers(&timers);
    ASSERT_EQ(registered.size(), 1);
    EXPECT_EQ(registered.front().timerType, Qt::PreciseTimer);
    EXPECT_GE(registered.front().interval, 990);
    EXPECT_LE(registered.front().interval, 995);

    timers.stop(id);
    EXPECT_TRUE(dispatcher->registeredTimers(&timers).isEmpty());
}

// Lower bounds only, which no load on the machine can break: each tick comes on or after its due
// time, and a tick held up past the next due times does not bring the missed ones in a burst.
TEST(QtTimers, TicksComeOnTheirDueTimesNeverEarlyAndSkipWhatWasHeldUp) {
    using std::chrono::milliseconds;
    using Clock = std::chrono::steady_clock;
    platform::QtTimerScheduler timers;
    QEventLoop loop;
    std::vector<Clock::time_point> ticks;
    const Clock::time_point started = Clock::now();
    const int id = timers.start(100, [&] {
        ticks.push_back(Clock::now());
        if (ticks.size() == 2) {
            std::this_thread::sleep_for(milliseconds(250));
        }
        if (ticks.size() == 4) {
            loop.quit();
        }
    });
    ASSERT_NE(id, 0);
    loop.exec();
    timers.stop(id);

    ASSERT_EQ(ticks.size(), 4u);
    // Due at 100 and 200; the second tick holds the loop up to past 450, so 300 and 400 are missed.
    const int dueMs[] = {100, 200, 500, 600};
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        EXPECT_GE(ticks[i] - started, milliseconds(dueMs[i])) << "tick " << i;
    }
}

}  // namespace
