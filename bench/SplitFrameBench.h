#pragma once

#include "bench/BenchTable.h"

namespace bench {

// Full EEPROM writes with verification over a pseudo-terminal while two other processes keep
// both cores busy: at the thread's own priority, with real-time exchanges where the system
// permits them (as root, when the bench runs as root), and, from root, as an ordinary member
// of the dialout group under the packages' rtprio 10 limit, or through RealtimeKit (a stand-in
// on a private bus) where root here may not raise that limit. The share of frames that had a gap
// of over 50 ms between two of their bytes, as the program wrote them: the unit drops such a
// frame. Returns the failed transfers.
int timeSplitFrames(Table& table, int runs);

}  // namespace bench
