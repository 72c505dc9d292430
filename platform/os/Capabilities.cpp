#include "platform/os/Capabilities.h"

#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace platform {

namespace {
// The priority the exchanges ask for; see LinuxOs::enterRealtime.
constexpr rlim_t RealtimePriority = 10;
}  // namespace

std::string DropCapabilities() {
    rlimit limit{};
    if (getrlimit(RLIMIT_RTPRIO, &limit) == 0 && limit.rlim_cur < RealtimePriority) {
        // Raising the hard limit needs CAP_SYS_RESOURCE; without it this fails and changes
        // nothing.
        const rlimit raised{RealtimePriority, std::max(limit.rlim_max, RealtimePriority)};
        setrlimit(RLIMIT_RTPRIO, &raised);
    }
    __user_cap_header_struct header{};
    header.version = _LINUX_CAPABILITY_VERSION_3;
    header.pid = 0;
    __user_cap_data_struct none[_LINUX_CAPABILITY_U32S_3] = {};
    if (syscall(SYS_capset, &header, none) != 0) {
        return std::strerror(errno);
    }
    return {};
}

}  // namespace platform
