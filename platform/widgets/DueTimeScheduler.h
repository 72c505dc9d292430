#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>

#include "platform/widgets/TimerScheduler.h"

namespace platform {

// The timer id after `last`: ids run from 1 to the largest int and then from 1 again, past
// those still in use.
int NextTimerId(int last, const std::function<bool(int)>& inUse);

// Timers whose ticks land on their due times: a whole number of intervals after the start, never
// early. A tick that comes late is not made up for. The toolkit below gives it a clock and one
// wake-up at a time, and calls wake() when that comes; the timers share it. A tick may stop its
// own timer, and other timers tick while it waits in a box.
class DueTimeScheduler : public TimerScheduler {
public:
    // On the toolkit's clock, from its own epoch.
    using Time = std::chrono::nanoseconds;

    // What the toolkits' wake-ups and clocks differ in.
    struct Setting {
        // A wake-up is asked for this much before the due time, at most a twentieth of the
        // interval, since it comes late by up to as much; the rest is waited out on the clock.
        Time longestEarlyWake{0};
        // Shorter intervals are taken as this.
        Time shortestInterval{0};
        // After a tick that ran past the next due time, the next tick keeps to the start's grid
        // of due times; otherwise it comes a full interval after the late one.
        bool lateTickKeepsTheGrid = true;
    };

    DueTimeScheduler(const DueTimeScheduler&) = delete;
    DueTimeScheduler& operator=(const DueTimeScheduler&) = delete;

    int start(int intervalMs, std::function<void()> tick) final;
    void stop(int id) final;

    std::size_t activeCount() const { return timers_.size(); }

protected:
    explicit DueTimeScheduler(Setting setting) : setting_(setting) {}

    // The toolkit's wake-up has come: fires the timer due first (of those due together, the one
    // started first) once its due time is there, and asks for the next wake-up.
    void wake();

    virtual Time now() const = 0;
    // One wake-up at `at` or later, in place of the one asked for before. False when the system
    // refuses it; the one asked for before then stays.
    virtual bool wakeAt(Time at) = 0;
    virtual void wakeNever() = 0;
    // Waits on the clock until `at`, which is at most an early wake-up away.
    virtual void waitUntil(Time at) = 0;

private:
    struct Timer {
        Time interval;
        Time due;
        std::uint64_t started;
        std::function<void()> tick;
        // Its tick runs: it is not due again until that returns.
        bool ticking = false;
    };
    using Timers = std::map<int, Timer>;

    Timers::iterator dueFirst();
    Time wakeTime(const Timer& timer) const;
    Time nextDue(const Timer& timer, Time after) const;
    bool arm();

    const Setting setting_;
    Timers timers_;
    int lastId_ = 0;
    std::uint64_t starts_ = 0;
};

}  // namespace platform
