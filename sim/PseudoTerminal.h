#pragma once

#include <string>

namespace sim {

// The master end of a new pseudo-terminal and the path of its other end; master is -1 when none
// could be had, and `failure` then names the call and the system's reason.
struct PseudoTerminalMaster {
    int master = -1;
    std::string path;
    std::string failure;
};

// Opened read-write, close-on-exec, never the caller's controlling terminal; `flags` adds to
// that (O_NONBLOCK).
PseudoTerminalMaster OpenPseudoTerminal(int flags = 0);

}  // namespace sim
