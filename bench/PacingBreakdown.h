#pragma once

namespace bench {

// Where the time of the long transfers over a pseudo-terminal goes, frame by frame: each
// transfer runs `runs` times with every port access, pause and the unit's view of each byte
// recorded, and the slowest run is split into the pauses' overshoot, the device calls, the wait
// for the reply (when the unit took the last byte, answered it, and when the program saw the
// answer) and the rest. Returns the failed transfers.
int printPacingBreakdown(int runs);

}  // namespace bench
