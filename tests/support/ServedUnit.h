#pragma once

#include <pthread.h>
#include <sched.h>

#include <chrono>
#include <string>
#include <thread>

#include "sim/PtyUnit.h"

// The unit serving a pseudo-terminal on a thread of its own, on the real clock. It stands for
// hardware of its own, which another build on the machine does not slow down: where the system
// permits it, its thread runs at real-time priority, so its time-outs and answer times hold.
class ServedUnit {
public:
    explicit ServedUnit(const std::string& link, sim::LaserUnit::Faults faults = {},
                        std::int64_t latencyTimerNs = 0)
        : unit_(faults, link) {
        unit_.setLatencyTimerNs(latencyTimerNs);
        thread_ = std::thread([this] {
            sched_param priority{};
            priority.sched_priority = UnitPriority;
            pthread_setschedparam(pthread_self(), SCHED_FIFO, &priority);
            unit_.run();
        });
    }
    ~ServedUnit() {
        unit_.stop();
        thread_.join();
    }
    ServedUnit(const ServedUnit&) = delete;
    ServedUnit& operator=(const ServedUnit&) = delete;

    sim::PtyUnit& operator*() { return unit_; }
    sim::PtyUnit* operator->() { return &unit_; }

    // Waits, boundedly, until the unit has seen `count` frames.
    bool awaitFrames(std::size_t count) {
        using namespace std::chrono_literals;
        for (int i = 0; i < 200; ++i) {
            if (unit_.snapshot().frames.size() >= count) {
                return true;
            }
            std::this_thread::sleep_for(5ms);
        }
        return false;
    }

private:
    static constexpr int UnitPriority = 20;  // above the program's exchanges
    sim::PtyUnit unit_;
    std::thread thread_;
};
