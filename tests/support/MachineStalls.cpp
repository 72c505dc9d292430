/*
 * Measures how late a periodic wake-up comes on each CPU and keeps the late ones as stalls. The
 * constructor starts one pinned thread per CPU, which appends to a shared list under the mutex
 * until the destructor sets the stop flag and joins it. take() empties that list, and the two text
 * functions turn its result into messages.
 */
#include "tests/support/MachineStalls.h"

#include <pthread.h>
#include <sched.h>
#include <time.h>

#include <algorithm>
#include <cstdio>

namespace {

std::int64_t nowNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

}  // namespace

MachineStalls::MachineStalls() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    sched_getaffinity(0, sizeof allowed, &allowed);
    // Only CPUs this process may run on get a watcher; pinning a thread to any other would fail.
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &allowed)) {
            watchers_.emplace_back([this, cpu] { watch(cpu); });
        }
    }
}

MachineStalls::~MachineStalls() {
    // Each watcher sees the flag at its next wake-up. They must be joined before the mutex and the
    // list they use go away.
    stopping_ = true;
    for (std::thread& watcher : watchers_) {
        watcher.join();
    }
}

void MachineStalls::watch(int cpu) {
    cpu_set_t only;
    CPU_ZERO(&only);
    CPU_SET(cpu, &only);
    pthread_setaffinity_np(pthread_self(), sizeof only, &only);
    // Below every thread of the program and the unit, above all ordinary work: a late wake-up
    // is then the CPU's, not another process's. Where that is refused, lateness under load
    // counts too, which errs towards seeing a stall.
    sched_param lowest{};
    lowest.sched_priority = sched_get_priority_min(SCHED_FIFO);
    pthread_setschedparam(pthread_self(), SCHED_FIFO, &lowest);

    std::int64_t due = nowNs();
    while (!stopping_.load(std::memory_order_relaxed)) {
        due += TickNs;
        const timespec at{time_t(due / 1'000'000'000), long(due % 1'000'000'000)};
        // Sleeping until an absolute time keeps the loop's own running time from adding up as
        // drift.
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr);
        const std::int64_t woke = nowNs();
        if (woke - due >= NotedFromNs) {
            std::lock_guard lock(mutex_);
            stalls_.push_back({cpu, due, woke - due});
        }
        // Skips the ticks missed in a stall, which would otherwise each be noted again. Due at 100
        // ms and awake at 150, it notes 50 ms and goes on from 149; from 100, the next tick would
        // be 49 ms late at once.
        due = std::max(due, woke - TickNs);
    }
}

std::vector<MachineStalls::Stall> MachineStalls::take(std::int64_t leastNs) {
    std::vector<Stall> taken;
    {
        std::lock_guard lock(mutex_);
        // Swapping keeps the lock short, so watchers are hardly held up by the filtering and
        // sorting. Stalls below the limit are dropped for good, not kept for a later call.
        taken.swap(stalls_);
    }
    std::erase_if(taken, [&](const Stall& stall) { return stall.lengthNs < leastNs; });
    // Watchers append when they wake, so the list is not in order of start.
    std::sort(taken.begin(), taken.end(),
              [](const Stall& a, const Stall& b) { return a.startNs < b.startNs; });
    return taken;
}

std::string MachineStalls::describe(const std::vector<Stall>& stalls) {
    std::string text;
    for (const Stall& stall : stalls) {
        char line[64];
        std::snprintf(line, sizeof line, "%sCPU %d stopped %.1f ms", text.empty() ? "" : ", ",
                      stall.cpu, double(stall.lengthNs) / 1e6);
        text += line;
    }
    return text;
}

std::string MachineStalls::count(const std::vector<Stall>& stalls) {
    // Stays 0 for an empty list, which reads as 0 times, longest 0.0 ms.
    std::int64_t longest = 0;
    for (const Stall& stall : stalls) {
        longest = std::max(longest, stall.lengthNs);
    }
    char text[64];
    std::snprintf(text, sizeof text, "%zu times, longest %.1f ms", stalls.size(),
                  double(longest) / 1e6);
    return text;
}
