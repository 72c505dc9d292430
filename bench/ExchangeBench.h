#pragma once

#include <string>

#include "bench/BenchTable.h"
#include "link/Exchanges.h"

namespace bench {

// Probe, M1 frame, EEPROM read and write with verification over `wire`, whose UART is already
// programmed; the probe and the frame are timed as the median of `probes` calls per run. Returns
// how many of them failed (unanswered probes, unverified writes).
int timeExchanges(Table& table, const std::string& backend, const devlink::Wire& wire, int probes);

// Single pauses: the median overshoot in microseconds.
void timePauses(Table& table, platform::Os& os);

}  // namespace bench
