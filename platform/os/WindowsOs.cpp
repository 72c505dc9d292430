#include "platform/os/WindowsOs.h"

#include <windows.h>
// After windows.h, which it needs.
#include <mmsystem.h>

#include "platform/os/RegistrySerialPortMap.h"
#include "platform/os/SystemErrorText.h"

namespace platform {

namespace {

// Newer than MinGW's headers; older systems refuse it and the timer period is raised instead.
constexpr DWORD HighResolutionTimer = 0x00000002;  // CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
// A waitable timer fires up to about a millisecond late (Wine's server counts in milliseconds),
// which adds up over the 640 pauses of an EEPROM write: sleep to this short of the deadline and
// watch the clock for the rest.
constexpr std::int64_t WakeUpLeadNs = 1'500'000;

std::string operatorName(const std::string& device) {
    return device.ends_with(':') ? device.substr(0, device.size() - 1) : device;
}

}  // namespace

ComDeviceAssignment windowsComDevices() {
    return {{"COM1:", "COM1:"}, {"COM2:", "COM2:"}};
}

WindowsOs::WindowsOs(ComDeviceAssignment devices)
    : assigned_(devices), devices_(std::move(devices)) {
    LARGE_INTEGER frequency{};
    QueryPerformanceFrequency(&frequency);
    ticksPerSecond_ = frequency.QuadPart;
    timer_ = CreateWaitableTimerExW(nullptr, nullptr, HighResolutionTimer, TIMER_ALL_ACCESS);
    if (timer_ == nullptr) {
        // The default 15.6 ms tick would stretch every 5 ms pause to the next tick.
        coarseTimer_ = timeBeginPeriod(1) == TIMERR_NOERROR;
        timer_ = CreateWaitableTimerW(nullptr, FALSE, nullptr);
    }
}

WindowsOs::~WindowsOs() {
    for (const auto& [handle, claim] : claimed_) {
        CloseHandle(claim.device.handle);
    }
    if (timer_ != nullptr) {
        CloseHandle(timer_);
    }
    if (coarseTimer_) {
        timeEndPeriod(1);
    }
}

unsigned WindowsOs::platformId() {
    return VER_PLATFORM_WIN32_NT;
}

unsigned WindowsOs::systemDirectory(char* buffer, unsigned size) {
    return GetSystemDirectoryA(buffer, size);
}

std::string WindowsOs::executableDirectory() {
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    if (length == 0 || length == MAX_PATH) {
        return ".";
    }
    const std::string exe(path, length);
    const std::size_t slash = exe.find_last_of("\\/");
    if (slash == std::string::npos) {
        return ".";
    }
    // "C:\" stays a root.
    return exe.substr(0, slash == 2 && exe[1] == ':' ? slash + 1 : slash);
}

bool WindowsOs::copyFile(const std::string& source, const std::string& target) {
    return CopyFileA(source.c_str(), target.c_str(), FALSE) != 0;
}

Handle WindowsOs::claimComDevice(const std::string& name) {
    const auto it = devices_.find(name);
    if (it == devices_.end()) {
        outcomes_[name] = operatorName(name) + ": no device stands for it";
        return InvalidHandle;
    }
    const std::string device = operatorName(it->second);
    // No sharing: no other program, and no second claim here, can have it meanwhile.
    HANDLE handle = CreateFileA(it->second.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        outcomes_[name] = device + ": " + SystemErrorText(GetLastError());
        return InvalidHandle;
    }
    DCB line{};
    line.DCBlength = sizeof line;
    if (!GetCommState(handle, &line)) {
        CloseHandle(handle);
        outcomes_[name] = device + ": not a serial device";
        return InvalidHandle;
    }
    outcomes_[name] = device;
    const auto claimed = reinterpret_cast<Handle>(handle);
    claimed_[claimed] = {name, {handle, ++claims_}};
    return claimed;
}

bool WindowsOs::releaseComDevice(Handle handle) {
    // Only what this object claimed is closed.
    const auto it = claimed_.find(handle);
    if (it == claimed_.end()) {
        return false;
    }
    CloseHandle(it->second.device.handle);
    claimed_.erase(it);
    return true;
}

std::string WindowsOs::describeClaim(const std::string& name) {
    const auto it = outcomes_.find(name);
    return it == outcomes_.end() ? std::string() : it->second;
}

void WindowsOs::assignComDevice(const std::string& name, const std::string& portName) {
    devices_.erase(name);
    if (const auto own = assigned_.find(name); own != assigned_.end()) {
        devices_[name] = own->second;
    }
    // A COM name's own device stays that name's.
    if (!portName.empty() && !assigned_.contains(portName + ":")) {
        devices_[name] = "\\\\.\\" + portName;
    }
}

void WindowsOs::onClaimLost(std::function<void(const std::string& name)> lost) {
    lost_ = std::move(lost);
}

ClaimedComHandle WindowsOs::claimedHandle(const std::string& comName) const {
    for (const auto& [handle, claim] : claimed_) {
        if (claim.name == comName) {
            return claim.device;
        }
    }
    return {};
}

std::string WindowsOs::comDevice(const std::string& comName) const {
    const auto it = devices_.find(comName);
    return it == devices_.end() ? std::string() : operatorName(it->second);
}

void WindowsOs::claimVanished(const std::string& comName, std::uint64_t claim,
                              unsigned long error) {
    for (auto it = claimed_.begin(); it != claimed_.end(); ++it) {
        if (it->second.name != comName || it->second.device.claim != claim) {
            continue;
        }
        outcomes_[comName] =
            comDevice(comName) + ": the device has gone away (" + SystemErrorText(error) + ")";
        CloseHandle(it->second.device.handle);
        claimed_.erase(it);
        if (lost_) {
            lost_(comName);
        }
        return;
    }
}

void WindowsOs::Sleep(unsigned ms) {
    const std::int64_t deadline = monotonicNs() + std::int64_t{ms} * 1'000'000;
    const std::int64_t wait = std::int64_t{ms} * 1'000'000 - WakeUpLeadNs;
    if (wait > 0) {
        LARGE_INTEGER due{};
        due.QuadPart = -(wait / 100);  // relative, in 100 ns
        if (timer_ != nullptr && SetWaitableTimer(timer_, &due, 0, nullptr, nullptr, FALSE)) {
            WaitForSingleObject(timer_, INFINITE);
        } else {
            ::Sleep(static_cast<DWORD>(wait / 1'000'000));
        }
    }
    while (monotonicNs() < deadline) {
    }
    if (onSleep) {
        onSleep(ms);
    }
}

std::int64_t WindowsOs::monotonicNs() {
    LARGE_INTEGER counter{};
    QueryPerformanceCounter(&counter);
    // In two parts: the counter times 10^9 would overflow after days of uptime.
    const std::int64_t ticks = counter.QuadPart;
    return ticks / ticksPerSecond_ * 1'000'000'000 +
           ticks % ticksPerSecond_ * 1'000'000'000 / ticksPerSecond_;
}

bool WindowsOs::enterRealtime() {
    if (inRealtime_) {
        return false;
    }
    // The top of the process's own priority class: every user may, and other processes keep
    // theirs.
    savedPriority_ = GetThreadPriority(GetCurrentThread());
    if (savedPriority_ == THREAD_PRIORITY_ERROR_RETURN ||
        !SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL)) {
        return false;
    }
    inRealtime_ = true;
    return true;
}

void WindowsOs::leaveRealtime() {
    if (!inRealtime_) {
        return;
    }
    SetThreadPriority(GetCurrentThread(), savedPriority_);
    inRealtime_ = false;
}

std::unique_ptr<SerialPortMap> WindowsOs::openSerialPortMap() {
    return std::make_unique<RegistrySerialPortMap>();
}

}  // namespace platform
