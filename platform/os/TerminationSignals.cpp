#include "platform/os/TerminationSignals.h"

#include <atomic>

#include "platform/os/SignalArrival.h"

namespace platform {

namespace {

std::atomic<int> first{0};
std::atomic<int> second{0};
std::atomic<int> exchanges{0};

}  // namespace

// Whichever of this and the end of an exchange comes last ends the process.
bool SignalArrived(int signal) {
    int none = 0;
    if (first.compare_exchange_strong(none, signal)) {
        return true;
    }
    second.store(signal);
    if (exchanges.load() == 0) {
        TerminationSignals::endBy(signal);
    }
    return false;
}

int TerminationSignals::caught() {
    return first.load();
}

TerminationSignals::Exchange::Exchange() {
    exchanges.fetch_add(1);
}

TerminationSignals::Exchange::~Exchange() {
    if (exchanges.fetch_sub(1) == 1) {
        if (const int signal = second.load(); signal != 0) {
            endBy(signal);
        }
    }
}

}  // namespace platform
