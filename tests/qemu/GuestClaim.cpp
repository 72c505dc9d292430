// zentrova-guestclaim DEVICE hold|look: the claim on a real serial driver inside the QEMU guest.
// "hold" claims DEVICE as the programs do, says so and keeps it until the process is killed;
// "look" says whether DEVICE is still held exclusively. One line each for the guest's report.
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/os/ComDeviceClaim.h"

namespace {

int exclusiveFlag(int fd) {
    int flag = -1;
    return ioctl(fd, TIOCGEXCL, &flag) == 0 ? flag : -1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc == 3 ? argv[2] : "";
    if (mode == "hold") {
        const platform::ComDeviceClaim claim = platform::ClaimComDevice(argv[1], {});
        if (!claim.failure.empty()) {
            std::printf("HOLD %s\n", claim.failure.c_str());
            return 1;
        }
        std::printf("HOLD exclusive=%d\n", exclusiveFlag(claim.descriptor));
        std::fflush(stdout);
        for (;;) {
            pause();
        }
    }
    if (mode == "look") {
        const int fd = ::open(argv[1], O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        std::printf("AFTER-KILL exclusive=%d\n", exclusiveFlag(fd));
        return 0;
    }
    std::fprintf(stderr, "usage: zentrova-guestclaim DEVICE hold|look\n");
    return 2;
}
