#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Watches each CPU for stretches in which it ran nothing of ours: one thread per CPU, pinned to
// it, wakes every millisecond at the lowest real-time priority and notes how late it woke. On a
// virtual machine the host may stop a virtual CPU, for a hundred milliseconds and more while the
// guest's processes fault in memory under load (seen on our CI machine). A kernel worker queued
// on that CPU, the pseudo-terminal's among them, waits as long, and with it every byte the
// terminal carries: no time-out of the program or the unit holds then, on any route.
class MachineStalls {
public:
    MachineStalls();
    ~MachineStalls();
    MachineStalls(const MachineStalls&) = delete;
    MachineStalls& operator=(const MachineStalls&) = delete;

    struct Stall {
        int cpu;
        std::int64_t startNs;  // on the steady clock
        std::int64_t lengthNs;
    };
    // The stalls of at least `leastNs` since the start or the last take, oldest first.
    std::vector<Stall> take(std::int64_t leastNs);

    // "CPU 3 stopped 97.2 ms" for each stall, for a message.
    static std::string describe(const std::vector<Stall>& stalls);
    // "12 times, longest 20.1 ms", for a bench's line.
    static std::string count(const std::vector<Stall>& stalls);

private:
    void watch(int cpu);

    static constexpr std::int64_t TickNs = 1'000'000;
    static constexpr std::int64_t NotedFromNs = 2'000'000;
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::vector<Stall> stalls_;
    std::vector<std::thread> watchers_;
};
