#pragma once

#include <atomic>
#include <thread>
#include <vector>

namespace bench {

// Keeps every CPU busy at the lowest priority there is while it lives, so that no CPU sits idle.
// On a virtual machine a write to a pseudo-terminal wakes the terminal's kernel worker, and
// waking it on an idle virtual CPU can hold the writer for milliseconds: a cost of the
// pseudo-terminal that stands in for the line, since a UART's or a USB adapter's transmit wakes
// no worker. Any other thread, the kernel's workers included, still runs the moment it wants to.
class AwakeCpus {
public:
    AwakeCpus();
    ~AwakeCpus();
    AwakeCpus(const AwakeCpus&) = delete;
    AwakeCpus& operator=(const AwakeCpus&) = delete;

private:
    std::atomic<bool> stopping_{false};
    std::vector<std::thread> spinners_;
};

}  // namespace bench
