#pragma once

#include <chrono>
#include <cstdint>

namespace core {

// Time as the simulated hardware sees it, in nanoseconds from an arbitrary origin.
class Clock {
public:
    virtual ~Clock() = default;
    virtual std::int64_t nowNs() const = 0;
};

class SteadyClock final : public Clock {
public:
    std::int64_t nowNs() const override;
};

// Advanced only by the code under test (through a scripted Sleep), so traces are exact.
class VirtualClock final : public Clock {
public:
    std::int64_t nowNs() const override { return now_; }
    void advanceNs(std::int64_t ns) { now_ += ns; }
    void advanceMs(unsigned ms) { now_ += std::int64_t{ms} * 1'000'000; }

private:
    std::int64_t now_ = 0;
};

}  // namespace core
