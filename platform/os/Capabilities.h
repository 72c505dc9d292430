#pragma once

#include <string>

namespace platform {

// Gives up every capability the process holds, for good: effective, permitted and inheritable
// sets emptied. Rights already granted with them (an I/O port range) stay. A process that may
// raise its real-time priority limit keeps that one right in its unprivileged form, as
// RLIMIT_RTPRIO. Returns the system's reason on failure, empty on success.
std::string DropCapabilities();

}  // namespace platform
