#pragma once

#include <pthread.h>
#include <sched.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "sim/PtyUnit.h"

// The unit serving a pseudo-terminal on a thread of its own, on the real clock, its log
// collected. It stands for hardware of its own, which another build on the machine does not slow
// down: where the system permits it, its thread runs at real-time priority, so its time-outs and
// answer times hold.
class ServedUnit {
public:
    static constexpr std::chrono::milliseconds WaitBound{1000};

    explicit ServedUnit(const std::string& link = {}, sim::LaserUnit::Faults faults = {},
                        std::int64_t latencyTimerNs = 0)
        : unit_(faults, link) {
        unit_.setLatencyTimerNs(latencyTimerNs);
        unit_.log = [this](const std::string& line) {
            std::lock_guard lock(mutex_);
            lines_.push_back(line);
            changed_.notify_all();
        };
        thread_ = std::thread([this] {
            sched_param priority{};
            priority.sched_priority = UnitPriority;
            pthread_setschedparam(pthread_self(), SCHED_FIFO, &priority);
            unit_.run();
            std::lock_guard lock(mutex_);
            returned_ = true;
            changed_.notify_all();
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
    const sim::PtyUnit* operator->() const { return &unit_; }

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

    std::size_t framesStartingWith(std::uint8_t command) const {
        std::size_t count = 0;
        for (const auto& frame : unit_.snapshot().frames) {
            count += !frame.bytes.empty() && frame.bytes[0] == command ? 1 : 0;
        }
        return count;
    }

    // Waits, boundedly but long enough for a program to start, until the unit has seen `count`
    // frames that start with `command`.
    bool awaitFramesStartingWith(std::uint8_t command, std::size_t count) {
        using namespace std::chrono_literals;
        for (int i = 0; i < 1000; ++i) {
            if (framesStartingWith(command) >= count) {
                return true;
            }
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }

    // The log once it holds `count` lines, or as it is after WaitBound.
    std::vector<std::string> waitForLines(std::size_t count) {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, WaitBound, [&] { return lines_.size() >= count; });
        return lines_;
    }

    // Whether run() has returned within WaitBound.
    bool waitUntilReturned() {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, WaitBound, [&] { return returned_; });
    }

private:
    static constexpr int UnitPriority = 20;  // above the program's exchanges
    sim::PtyUnit unit_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> lines_;
    bool returned_ = false;
    std::thread thread_;
};
