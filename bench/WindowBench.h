#pragma once

#include "bench/BenchTable.h"

namespace bench {

// The window offscreen against the simulated unit: start-up to a probed window, resident
// memory after it, a slider notification's frame, CPU used during playback, and how far the
// playback ticks stray from their period.
void timeWindow(Table& table, int playbackSeconds);

}  // namespace bench
