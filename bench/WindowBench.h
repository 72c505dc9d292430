#pragma once

#include "bench/BenchTable.h"

namespace bench {

// The window offscreen against the simulated unit: start-up to a probed window, resident
// memory after it, a slider notification's frame, and CPU used during playback.
void timeWindow(Table& table, int playbackSeconds);

}  // namespace bench
