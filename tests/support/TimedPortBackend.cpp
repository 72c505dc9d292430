/*
 * Each access goes through the same steps: the sink hears its kind, the clock is read, the inner
 * backend does the work, and the sink gets the record with both clock readings. What the sink does
 * in starting() falls before the first reading and is not timed.
 */
#include "tests/support/TimedPortBackend.h"

std::uint8_t TimedPortBackend::readByte(std::uint16_t port) {
    sink_.starting(TimedAccess::Kind::Read);
    const std::int64_t start = clock_.nowNs();
    const std::uint8_t value = inner_->readByte(port);
    sink_.ended({TimedAccess::Kind::Read, port, value, start, clock_.nowNs()});
    return value;
}

void TimedPortBackend::writeByte(std::uint16_t port, std::uint8_t value) {
    sink_.starting(TimedAccess::Kind::Write);
    const std::int64_t start = clock_.nowNs();
    inner_->writeByte(port, value);
    sink_.ended({TimedAccess::Kind::Write, port, value, start, clock_.nowNs()});
}

bool TimedPortBackend::awaitReceived(std::uint16_t base, std::int64_t timeoutNs) {
    sink_.starting(TimedAccess::Kind::Wait);
    const std::int64_t start = clock_.nowNs();
    const bool waited = inner_->awaitReceived(base, timeoutNs);
    // The outcome goes to the caller alone; the record has no field for it.
    sink_.ended({TimedAccess::Kind::Wait, base, 0, start, clock_.nowNs()});
    return waited;
}
