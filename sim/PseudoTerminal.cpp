/*
 * Opens a pseudo-terminal master, unlocks its other end and looks up that end's path, handing back
 * either a complete result or a failure text with no descriptor left open.
 */
#include "sim/PseudoTerminal.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace sim {

PseudoTerminalMaster OpenPseudoTerminal(int flags) {
    PseudoTerminalMaster terminal;
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC | flags);
    if (master < 0) {
        terminal.failure = std::string("posix_openpt: ") + std::strerror(errno);
        return terminal;
    }
    if (::grantpt(master) != 0 || ::unlockpt(master) != 0) {
        terminal.failure = std::string("grantpt/unlockpt: ") + std::strerror(errno);
        ::close(master);
        return terminal;
    }
    std::array<char, 128> name{};
    // ptsname_r returns its error number, so the message is built from that and not from errno.
    if (const int error = ::ptsname_r(master, name.data(), name.size()); error != 0) {
        terminal.failure = std::string("ptsname_r: ") + std::strerror(error);
        ::close(master);
        return terminal;
    }
    terminal.master = master;
    terminal.path = name.data();
    return terminal;
}

}  // namespace sim
