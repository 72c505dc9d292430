#include "platform/os/LinuxOs.h"

#include <sched.h>
#include <sys/prctl.h>
#include <sys/resource.h>

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "core/Clock.h"
#include "platform/os/RealtimeKit.h"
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

LinuxOs::LinuxOs(ComDeviceAssignment devices, SerialDeviceLister listSerialDevices)
    : ClaimingOs(std::move(devices)), listSerialDevices_(std::move(listSerialDevices)) {
    // The default 50 us slack adds up over the 256 pauses of an EEPROM transfer.
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
}

LinuxOs::~LinuxOs() {
    releaseAll();
}

unsigned LinuxOs::platformId() {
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

ClaimingOs::Opened LinuxOs::openComDevice(const std::string& name, const std::string& device) {
    std::map<dev_t, std::string> heldHere;
    for (const auto& [handle, held] : opened_) {
        heldHere[held.second.device] = held.first;
    }
    ComDeviceClaim claim = ClaimComDevice(device, heldHere);
    if (claim.descriptor < 0) {
        return {InvalidHandle, claim.failure};
    }
    const auto handle = static_cast<Handle>(claim.descriptor);
    opened_[handle] = {name, std::move(claim)};
    return {handle, {}};
}

// A device that has gone away refuses its old settings harmlessly.
void LinuxOs::closeComDevice(Handle handle, bool) {
    const auto it = opened_.find(handle);
    ReleaseComDevice(it->second.second);
    opened_.erase(it);
}

std::string LinuxOs::errorText(int error) const {
    return error != 0 ? std::strerror(error) : "hung up";
}

void LinuxOs::assignComDevice(const std::string& name, const std::string& portName) {
    const auto own = assigned_.find(name);
    if (own == assigned_.end()) {
        devices_.erase(name);
    } else {
        devices_[name] = own->second;
    }
    for (const std::string& device : listed_) {
        const std::string listedAs = ComNameFor(device, assigned_);
        // Another COM name's device stays that name's.
        if (listedAs == portName && !assigned_.contains(listedAs + ":")) {
            devices_[name] = device;
        }
    }
}

ClaimedDevice LinuxOs::claimedDevice(const std::string& comName) const {
    const ComClaim claim = claimOf(comName);
    return claim.device == InvalidHandle
               ? ClaimedDevice{}
               : ClaimedDevice{static_cast<int>(claim.device), claim.claim};
}

void LinuxOs::sleepUntil(std::int64_t deadlineNs) {
    const timespec deadline{static_cast<time_t>(deadlineNs / 1'000'000'000),
                            static_cast<long>(deadlineNs % 1'000'000'000)};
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
}

std::int64_t LinuxOs::monotonicNs() {
    return core::SteadyClock().nowNs();
}

bool LinuxOs::enterRealtime() {
    if (!realtimeAllowed_ || inRealtime_) {
        return false;
    }
    if (realtimeKept_) {
        inRealtime_ = true;
        return true;
    }
    if (realtimeRefused_) {
        return false;
    }
    // Low among real-time threads: above every ordinary process, below the kernel's own and
    // any audio server's. RLIMIT_RTPRIO grants ordinary users up to its value.
    int priority = RealtimePriority;
    rlimit limit{};
    const bool limited = getrlimit(RLIMIT_RTPRIO, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY;
    if (limited && limit.rlim_cur > 0 && limit.rlim_cur < rlim_t(priority)) {
        priority = static_cast<int>(limit.rlim_cur);
    }
    sched_param saved{};
    savedPolicy_ = sched_getscheduler(0);
    if (savedPolicy_ < 0 || sched_getparam(0, &saved) != 0) {
        refuseRealtime(std::strerror(errno));
        return false;
    }
    savedPriority_ = saved.sched_priority;
    sched_param raised{};
    raised.sched_priority = priority;
    // Children started meanwhile (a file dialog's helpers) must not inherit it.
    if (sched_setscheduler(0, SCHED_FIFO | SCHED_RESET_ON_FORK, &raised) == 0) {
        inRealtime_ = true;
        return true;
    }
    const std::string refused = std::strerror(errno);
    if (!limited || limit.rlim_cur > 0) {
        refuseRealtime(refused);
        return false;
    }
    // RealtimeKit limits how often it may be asked, so the thread keeps what it grants.
    const std::string kit = MakeThreadRealtime(pid_t(gettid()), RealtimePriority);
    if (!kit.empty()) {
        refuseRealtime("RLIMIT_RTPRIO is 0; RealtimeKit: " + kit);
        return false;
    }
    realtimeKept_ = true;
    inRealtime_ = true;
    return true;
}

void LinuxOs::leaveRealtime() {
    if (!inRealtime_) {
        return;
    }
    inRealtime_ = false;
    if (realtimeKept_) {
        return;
    }
    sched_param saved{};
    saved.sched_priority = savedPriority_;
    // An ordinary user may not clear the reset-on-fork flag: without it this would fail and
    // leave the thread at real-time priority.
    sched_setscheduler(0, savedPolicy_ | SCHED_RESET_ON_FORK, &saved);
}

void LinuxOs::refuseRealtime(const std::string& reason) {
    realtimeRefused_ = true;
    static std::once_flag said;
    std::call_once(said, [&] {
        std::fprintf(stderr,
                     "%s: the exchanges keep normal priority (%s); a busy machine can split "
                     "their frames\n",
                     program_invocation_short_name, reason.c_str());
    });
}

std::unique_ptr<SerialPortMap> LinuxOs::openSerialPortMap() {
    listed_ = SerialPortMapDevices(
        listSerialDevices_ ? listSerialDevices_() : std::vector<std::string>{}, assigned_);
    return std::make_unique<SystemSerialPortMap>(listed_, assigned_);
}

}  // namespace platform
