#include "platform/os/ComDeviceClaim.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "platform/os/SerialLineKind.h"

namespace platform {

namespace {

// /dev/tty stands for whatever terminal controls the process.
const dev_t ControllingTerminal = makedev(5, 0);

// Read from the file itself: the system's group lookup would pull the name service's
// libraries into a static build, and the groups that own devices are local ones.
std::string groupName(gid_t gid) {
    std::ifstream groups("/etc/group");
    std::string line;
    while (std::getline(groups, line)) {
        const auto first = line.find(':');
        const auto second = line.find(':', first + 1);
        const auto third = line.find(':', second + 1);
        if (third != std::string::npos &&
            line.substr(second + 1, third - second - 1) == std::to_string(gid)) {
            return line.substr(0, first);
        }
    }
    return {};
}

std::string systemReason(const std::string& path, int error, gid_t group) {
    std::string text = path + ": " + std::strerror(error);
    if (error == EBUSY) {
        text += ": held by another program";
    } else if (error == EACCES && group != 0) {
        // Serial devices are opened to a group (dialout on Debian) rather than to each user;
        // the terminals' own group is no group to join.
        if (const std::string name = groupName(group); !name.empty() && name != "tty") {
            text += ": add your user to the " + name + " group";
        }
    }
    return text;
}

bool sameLine(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0 &&
           cfgetispeed(&a) == cfgetispeed(&b) && cfgetospeed(&a) == cfgetospeed(&b);
}

ComDeviceClaim failed(std::string why) {
    ComDeviceClaim claim;
    claim.failure = std::move(why);
    return claim;
}

}  // namespace

ComDeviceClaim ClaimComDevice(const std::string& path,
                              const std::map<dev_t, std::string>& heldHere) {
    // Looked at before it is opened: opening a FIFO or a device of another kind can have
    // effects of its own.
    struct stat node {};
    if (::stat(path.c_str(), &node) != 0) {
        return failed(systemReason(path, errno, 0));
    }
    if (!S_ISCHR(node.st_mode)) {
        return failed(path + ": not a serial device");
    }
    if (node.st_rdev == ControllingTerminal) {
        return failed(path + ": the program's own terminal");
    }
    const SerialLineKind kind = SerialLineKindOf(node.st_rdev);
    if (kind == SerialLineKind::None) {
        return failed(path + ": not a serial device");
    }
    if (const auto held = heldHere.find(node.st_rdev); held != heldHere.end()) {
        return failed(path + ": already claimed as " +
                      held->second.substr(0, held->second.find(':')));
    }

    int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return failed(systemReason(path, errno, node.st_gid));
    }
    // Handle 0 means "never claimed"; keep clear of the standard descriptors even when the
    // process was started with them closed.
    if (fd < 3) {
        const int moved = fcntl(fd, F_DUPFD_CLOEXEC, 3);
        const int error = errno;
        ::close(fd);
        if (moved < 0) {
            return failed(systemReason(path, error, 0));
        }
        fd = moved;
    }
    bool exclusive = false;
    const auto refuse = [&](std::string why) {
        // Only a flag this claim set is cleared: the device may be another program's.
        if (exclusive) {
            ioctl(fd, TIOCNXCL);
        }
        ::close(fd);
        return failed(std::move(why));
    };

    struct stat opened {};
    if (fstat(fd, &opened) != 0 || !S_ISCHR(opened.st_mode) || !isatty(fd)) {
        return refuse(path + ": not a serial device");
    }
    // The session's own terminal answers with its session; any other terminal refuses.
    if (tcgetsid(fd) != -1) {
        return refuse(path + ": the program's own terminal");
    }
    // Root opens a device that another program holds exclusively as if it were free.
    if (int held = 0; ioctl(fd, TIOCGEXCL, &held) == 0 && held != 0) {
        return refuse(systemReason(path, EBUSY, 0));
    }
    // flock keeps out a second copy of this program (and anything else that locks), and dies
    // with the process that holds it.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        return refuse(systemReason(path, EBUSY, 0));
    }
    // TIOCEXCL also keeps out programs that merely open the device. The kernel drops it with a
    // serial device's last close, so a killed run takes it along; a pseudo-terminal keeps it
    // while its far end is open, and it would lock every user but root out after a killed run.
    if (kind == SerialLineKind::SerialDriver) {
        if (ioctl(fd, TIOCEXCL) != 0) {
            return refuse(systemReason(path, errno, 0));
        }
        exclusive = true;
    }
    ComDeviceClaim claim;
    if (tcgetattr(fd, &claim.saved) != 0) {
        return refuse(systemReason(path, errno, 0));
    }
    claim.descriptor = fd;
    claim.device = opened.st_rdev;
    claim.exclusive = exclusive;
    return claim;
}

void ReleaseComDevice(const ComDeviceClaim& claim) {
    // Only a line the program changed is set back: setting it anew would have the system's
    // driver reprogram a UART that the program may be driving itself.
    termios now{};
    if (tcgetattr(claim.descriptor, &now) == 0 && !sameLine(now, claim.saved)) {
        tcsetattr(claim.descriptor, TCSANOW, &claim.saved);
    }
    // The flag belongs to the terminal, not to this descriptor: it outlives the close while
    // anybody else still holds the device open. Only the flag this claim set is lifted.
    if (claim.exclusive) {
        ioctl(claim.descriptor, TIOCNXCL);
    }
    ::close(claim.descriptor);
}

}  // namespace platform
