#pragma once

#include <chrono>
#include <string>
#include <thread>

#include "sim/PtyUnit.h"

// The unit serving a pseudo-terminal on a thread of its own, on the real clock.
class ServedUnit {
public:
    explicit ServedUnit(const std::string& link, sim::LaserUnit::Faults faults = {},
                        std::int64_t latencyTimerNs = 0)
        : unit_(faults, link) {
        unit_.setLatencyTimerNs(latencyTimerNs);
        thread_ = std::thread([this] { unit_.run(); });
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
    sim::PtyUnit unit_;
    std::thread thread_;
};
