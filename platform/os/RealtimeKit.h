#pragma once

#include <sys/types.h>

#include <string>

namespace platform {

// Asks the RealtimeKit daemon on the system bus to run a thread of this process at a real-time
// priority (round-robin, reset for children), as desktop sound servers get theirs where the
// user's own limit allows none. RealtimeKit serves only processes whose real-time threads
// cannot hog a processor, so this first limits the CPU time they may run without blocking
// (RLIMIT_RTTIME); a thread that runs out of it drops back to normal priority. libdbus is
// loaded only here, so that no program links a D-Bus library. Empty on success, else why not.
std::string MakeThreadRealtime(pid_t thread, int priority);

}  // namespace platform
