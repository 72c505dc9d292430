#include "platform/os/LinuxOs.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "platform/os/Clock.h"
#include "platform/os/SystemSerialPortMap.h"

namespace platform {

namespace {

constexpr long long WakeUpLeadNs = 150'000;
constexpr int RealtimePriority = 10;

void addNs(timespec& t, long long ns) {
    long long total = static_cast<long long>(t.tv_nsec) + ns % 1'000'000'000;
    t.tv_sec += static_cast<time_t>(ns / 1'000'000'000);
    if (total >= 1'000'000'000) {
        total -= 1'000'000'000;
        ++t.tv_sec;
    } else if (total < 0) {
        total += 1'000'000'000;
        --t.tv_sec;
    }
    t.tv_nsec = static_cast<long>(total);
}

}  // namespace

ComDeviceAssignment defaultComDevices() {
    return {{"COM1:", "/dev/ttyS0"}, {"COM2:", "/dev/ttyS1"}};
}

ComDeviceAssignment comDevicesFromEnvironment(bool* reassigned) {
    ComDeviceAssignment devices = defaultComDevices();
    bool any = false;
    for (const auto& [variable, name] :
         {std::pair{"ZENTROVA_COM1", "COM1:"}, std::pair{"ZENTROVA_COM2", "COM2:"}}) {
        const char* device = std::getenv(variable);
        if (device != nullptr && *device != '\0') {
            devices[name] = device;
            any = true;
        }
    }
    if (reassigned != nullptr) {
        *reassigned = any;
    }
    return devices;
}

LinuxOs::LinuxOs(ComDeviceAssignment devices, SerialDeviceLister listSerialDevices)
    : devices_(std::move(devices)), listSerialDevices_(std::move(listSerialDevices)) {
    // The default 50 us slack adds up over the 256 pauses of an EEPROM transfer.
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
}

LinuxOs::~LinuxOs() {
    for (const auto& [handle, name] : claimed_) {
        ::close(static_cast<int>(handle));
    }
}

unsigned LinuxOs::platformId() {
    return 0;
}

unsigned LinuxOs::systemDirectory(char* buffer, unsigned size) {
    // There is no system directory to install a port driver into.
    if (buffer != nullptr && size > 0) {
        buffer[0] = '\0';
    }
    return 0;
}

std::string LinuxOs::executableDirectory() {
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return ".";
    }
    return exe.parent_path().string();
}

bool LinuxOs::copyFile(const std::string& source, const std::string& target) {
    std::error_code error;
    return std::filesystem::copy_file(source, target,
                                      std::filesystem::copy_options::overwrite_existing, error);
}

Handle LinuxOs::claimComDevice(const std::string& name) {
    const auto it = devices_.find(name);
    if (it == devices_.end()) {
        return InvalidHandle;
    }
    int fd = ::open(it->second.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return InvalidHandle;
    }
    // Handle 0 means "never claimed"; keep clear of the standard descriptors even when the
    // process was started with them closed.
    if (fd < 3) {
        const int moved = fcntl(fd, F_DUPFD_CLOEXEC, 3);
        ::close(fd);
        if (moved < 0) {
            return InvalidHandle;
        }
        fd = moved;
    }
    // flock keeps out a second copy of this program (and anything else that locks), TIOCEXCL
    // keeps out other programs that merely open the device.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0 || (isatty(fd) && ioctl(fd, TIOCEXCL) != 0)) {
        ::close(fd);
        return InvalidHandle;
    }
    const auto handle = static_cast<Handle>(fd);
    claimed_[handle] = name;
    devicesByName_[name] = {fd, ++claims_};
    return handle;
}

bool LinuxOs::releaseComDevice(Handle handle) {
    // Only what this object claimed is closed: never a descriptor that merely has that number.
    const auto it = claimed_.find(handle);
    if (it == claimed_.end()) {
        return false;
    }
    devicesByName_.erase(it->second);
    claimed_.erase(it);
    return ::close(static_cast<int>(handle)) == 0;
}

ClaimedDevice LinuxOs::claimedDevice(const std::string& comName) const {
    const auto it = devicesByName_.find(comName);
    return it == devicesByName_.end() ? ClaimedDevice{} : it->second;
}

void LinuxOs::Sleep(unsigned ms) {
    timespec deadline{};
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    addNs(deadline, static_cast<long long>(ms) * 1'000'000);
    // The kernel wakes a sleeper tens of microseconds late, which adds up over the 640 pauses
    // of an EEPROM write: sleep to just short of the deadline and watch the clock for the rest.
    timespec wake = deadline;
    addNs(wake, -WakeUpLeadNs);
    // An absolute deadline: a wake-up by a signal resumes the same wait instead of a new one.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &wake, nullptr) == EINTR) {
    }
    timespec now{};
    do {
        clock_gettime(CLOCK_MONOTONIC, &now);
    } while (now.tv_sec < deadline.tv_sec ||
             (now.tv_sec == deadline.tv_sec && now.tv_nsec < deadline.tv_nsec));
    if (onSleep) {
        onSleep(ms);
    }
}

std::int64_t LinuxOs::monotonicNs() {
    return SteadyClock().nowNs();
}

bool LinuxOs::enterRealtime() {
    if (!realtimeAllowed_ || realtimeRefused_ || inRealtime_) {
        return false;
    }
    // Low among real-time threads: above every ordinary process, below the kernel's own and
    // any audio server's. RLIMIT_RTPRIO grants ordinary users up to its value.
    int priority = RealtimePriority;
    rlimit limit{};
    if (getrlimit(RLIMIT_RTPRIO, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        limit.rlim_cur > 0 && limit.rlim_cur < rlim_t(priority)) {
        priority = static_cast<int>(limit.rlim_cur);
    }
    sched_param saved{};
    savedPolicy_ = sched_getscheduler(0);
    if (savedPolicy_ < 0 || sched_getparam(0, &saved) != 0) {
        realtimeRefused_ = true;
        return false;
    }
    savedPriority_ = saved.sched_priority;
    sched_param raised{};
    raised.sched_priority = priority;
    // Children started meanwhile (a file dialog's helpers) must not inherit it.
    if (sched_setscheduler(0, SCHED_FIFO | SCHED_RESET_ON_FORK, &raised) != 0) {
        realtimeRefused_ = true;
        return false;
    }
    inRealtime_ = true;
    return true;
}

void LinuxOs::leaveRealtime() {
    if (!inRealtime_) {
        return;
    }
    sched_param saved{};
    saved.sched_priority = savedPriority_;
    sched_setscheduler(0, savedPolicy_, &saved);
    inRealtime_ = false;
}

std::unique_ptr<SerialPortMap> LinuxOs::openSerialPortMap() {
    return std::make_unique<SystemSerialPortMap>(
        listSerialDevices_ ? listSerialDevices_() : std::vector<std::string>{}, devices_);
}

}  // namespace platform
