#pragma once

#include "bench/BenchTable.h"

namespace bench {

// Full EEPROM writes with verification over a pseudo-terminal while two other processes keep
// both cores busy, once at the thread's own priority and once with real-time exchanges where the
// system permits them: the share of frames that had a gap of over 50 ms between two of their
// bytes, as the program wrote them. The unit drops such a frame. Returns the failed transfers.
int timeSplitFrames(Table& table, int runs);

}  // namespace bench
