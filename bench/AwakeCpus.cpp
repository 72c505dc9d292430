/*
 * Keeps the CPUs from going idle while an object lives: the constructor starts one spinning thread
 * for each reported CPU, pinned to it, and the destructor stops and joins them.
 */
#include "bench/AwakeCpus.h"

#include <pthread.h>
#include <sched.h>

namespace bench {

AwakeCpus::AwakeCpus() {
    const unsigned cpus = std::thread::hardware_concurrency();
    for (unsigned cpu = 0; cpu < cpus; ++cpu) {
        spinners_.emplace_back([this, cpu] {
            const sched_param lowest{};
            // SCHED_IDLE lets ordinary threads take the CPU from the spinner.
            pthread_setschedparam(pthread_self(), SCHED_IDLE, &lowest);
            cpu_set_t only;
            CPU_ZERO(&only);
            CPU_SET(cpu, &only);
            pthread_setaffinity_np(pthread_self(), sizeof only, &only);
            while (!stopping_.load(std::memory_order_relaxed)) {
            }
        });
    }
}

AwakeCpus::~AwakeCpus() {
    stopping_ = true;
    for (std::thread& spinner : spinners_) {
        spinner.join();
    }
}

}  // namespace bench
