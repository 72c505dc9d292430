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
    : assigned_(devices),
      devices_(std::move(devices)),
      listSerialDevices_(std::move(listSerialDevices)) {
    // The default 50 us slack adds up over the 256 pauses of an EEPROM transfer.
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
}

LinuxOs::~LinuxOs() {
    for (const auto& [handle, claim] : claimed_) {
        ReleaseComDevice(claim.device);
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
        outcomes_[name] = name.substr(0, name.find(':')) + ": no device stands for it";
        return InvalidHandle;
    }
    std::map<dev_t, std::string> heldHere;
    for (const auto& [handle, claim] : claimed_) {
        heldHere[claim.device.device] = claim.name;
    }
    ComDeviceClaim device = ClaimComDevice(it->second, heldHere);
    if (device.descriptor < 0) {
        outcomes_[name] = device.failure;
        return InvalidHandle;
    }
    outcomes_[name] = it->second;
    const auto handle = static_cast<Handle>(device.descriptor);
    devicesByName_[name] = {device.descriptor, ++claims_};
    claimed_[handle] = {name, it->second, std::move(device)};
    return handle;
}

bool LinuxOs::releaseComDevice(Handle handle) {
    // Only what this object claimed is closed: never a descriptor that merely has that number.
    const auto it = claimed_.find(handle);
    if (it == claimed_.end()) {
        return false;
    }
    drop(it);
    return true;
}

void LinuxOs::drop(std::map<Handle, Claim>::iterator claim) {
    ReleaseComDevice(claim->second.device);
    devicesByName_.erase(claim->second.name);
    claimed_.erase(claim);
}

std::string LinuxOs::describeClaim(const std::string& name) {
    const auto it = outcomes_.find(name);
    return it == outcomes_.end() ? std::string() : it->second;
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

void LinuxOs::onClaimLost(std::function<void(const std::string& name)> lost) {
    lost_ = std::move(lost);
}

ClaimedDevice LinuxOs::claimedDevice(const std::string& comName) const {
    const auto it = devicesByName_.find(comName);
    return it == devicesByName_.end() ? ClaimedDevice{} : it->second;
}

std::string LinuxOs::comDevice(const std::string& comName) const {
    const auto it = devices_.find(comName);
    return it == devices_.end() ? std::string() : it->second;
}

void LinuxOs::claimVanished(const std::string& comName, std::uint64_t claim, int error) {
    const auto current = devicesByName_.find(comName);
    if (current == devicesByName_.end() || current->second.claim != claim) {
        return;
    }
    const auto it = claimed_.find(static_cast<Handle>(current->second.descriptor));
    outcomes_[comName] = it->second.path + ": the device has gone away (" +
                         (error != 0 ? std::strerror(error) : "hung up") + ")";
    // Held on to, a vanished adapter's node would keep its number from the adapter's return.
    drop(it);
    if (lost_) {
        lost_(comName);
    }
}

void LinuxOs::SleepRunning(unsigned ms, const std::function<void()>& work) {
    timespec deadline{};
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    addNs(deadline, static_cast<long long>(ms) * 1'000'000);
    if (work) {
        work();
    }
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
