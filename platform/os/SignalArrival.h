#pragma once

namespace platform {

// Called by each system's handler with the signal that came, in the handler and safe there.
// True for the first, which the program then ends on by itself; a later one ends the process at
// once, or at the end of the exchange that is on the line.
bool SignalArrived(int signal);

}  // namespace platform
