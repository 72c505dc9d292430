#include "platform/os/WindowsOs.h"

#include <windows.h>

#include <algorithm>
#include <cctype>

#include "platform/os/CommApi.h"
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

// Windows takes device names in any case: "com2" is COM2.
std::string upperCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// Keeps the port names that the map gives while the port list is filled.
class ListingPortMap final : public SerialPortMap {
public:
    ListingPortMap(std::unique_ptr<SerialPortMap> map, std::vector<std::string>& listed)
        : map_(std::move(map)), listed_(listed) {}
    bool keyExists(const std::string& key) override { return map_->keyExists(key); }
    bool openKey(const std::string& key) override { return map_->openKey(key); }
    std::vector<std::string> valueNames() override { return map_->valueNames(); }
    std::string readString(const std::string& name) override {
        std::string text = map_->readString(name);
        listed_.push_back(upperCase(text));
        return text;
    }

private:
    std::unique_ptr<SerialPortMap> map_;
    std::vector<std::string>& listed_;
};

}  // namespace

struct WindowsOs::Found {
    DCB line;
    COMMTIMEOUTS timeouts;
};

ComDeviceAssignment windowsComDevices() {
    return {{"COM1:", "COM1:"}, {"COM2:", "COM2:"}};
}

WindowsOs::WindowsOs(ComDeviceAssignment devices, CommApi* comm, SerialPortMapOpener openMap)
    : ClaimingOs(std::move(devices)),
      comm_(comm != nullptr ? *comm : SystemCommApi()),
      openMap_(std::move(openMap)) {
    LARGE_INTEGER frequency{};
    QueryPerformanceFrequency(&frequency);
    ticksPerSecond_ = frequency.QuadPart;
    timer_ = CreateWaitableTimerExW(nullptr, nullptr, HighResolutionTimer, TIMER_ALL_ACCESS);
    if (timer_ == nullptr) {
        // The default 15.6 ms tick would stretch every 5 ms pause to the next tick.
        period_ = std::make_unique<OneMillisecondTimerPeriod>();
        timer_ = CreateWaitableTimerW(nullptr, FALSE, nullptr);
    }
}

WindowsOs::~WindowsOs() {
    releaseAll();
    if (timer_ != nullptr) {
        CloseHandle(timer_);
    }
}

unsigned WindowsOs::platformId() {
    return VER_PLATFORM_WIN32_NT;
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

ClaimingOs::Opened WindowsOs::openComDevice(const std::string&, const std::string& device) {
    // No sharing: no other program, and no second claim here, can have it meanwhile.
    HANDLE handle = comm_.createFile(device);
    if (handle == INVALID_HANDLE_VALUE) {
        return {InvalidHandle, operatorName(device) + ": " + SystemErrorText(comm_.lastError())};
    }
    auto found = std::make_unique<Found>();
    if (!comm_.getCommState(handle, found->line) ||
        !comm_.getCommTimeouts(handle, found->timeouts)) {
        comm_.closeHandle(handle);
        return {InvalidHandle, operatorName(device) + ": not a serial device"};
    }
    const auto claimed = reinterpret_cast<Handle>(handle);
    found_[claimed] = std::move(found);
    return {claimed, {}};
}

void WindowsOs::closeComDevice(Handle handle, bool gone) {
    const auto it = found_.find(handle);
    const auto device = reinterpret_cast<HANDLE>(handle);
    // Other programs find the device as it was before this one.
    if (!gone) {
        comm_.setCommState(device, it->second->line);
        comm_.setCommTimeouts(device, it->second->timeouts);
    }
    comm_.closeHandle(device);
    found_.erase(it);
}

std::string WindowsOs::shownDevice(const std::string& device) const {
    return operatorName(device);
}

std::string WindowsOs::errorText(int error) const {
    return SystemErrorText(static_cast<DWORD>(error));
}

void WindowsOs::assignComDevice(const std::string& name, const std::string& portName) {
    devices_.erase(name);
    if (const auto own = assigned_.find(name); own != assigned_.end()) {
        devices_[name] = own->second;
    }
    // Port names in any case, as Windows takes them: "com2" is COM2, whose device stays its own.
    // A name the map did not list is no device.
    const std::string port = upperCase(portName);
    if (!port.empty() && !assigned_.contains(port + ":") &&
        std::find(listed_.begin(), listed_.end(), port) != listed_.end()) {
        devices_[name] = "\\\\.\\" + port;
    }
}

ClaimedComHandle WindowsOs::claimedHandle(const std::string& comName) const {
    const ComClaim claim = claimOf(comName);
    return claim.device == InvalidHandle
               ? ClaimedComHandle{}
               : ClaimedComHandle{reinterpret_cast<void*>(claim.device), claim.claim};
}

void WindowsOs::sleepUntil(std::int64_t deadlineNs) {
    const std::int64_t wait = deadlineNs - monotonicNs() - WakeUpLeadNs;
    if (wait > 0) {
        LARGE_INTEGER due{};
        due.QuadPart = -(wait / 100);  // relative, in 100 ns
        if (timer_ != nullptr && SetWaitableTimer(timer_, &due, 0, nullptr, nullptr, FALSE)) {
            WaitForSingleObject(timer_, INFINITE);
        } else {
            ::Sleep(static_cast<DWORD>(wait / 1'000'000));
        }
    }
    while (monotonicNs() < deadlineNs) {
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
    savedPriority_ = comm_.threadPriority();
    if (savedPriority_ == int(THREAD_PRIORITY_ERROR_RETURN) ||
        !comm_.setThreadPriority(THREAD_PRIORITY_TIME_CRITICAL)) {
        return false;
    }
    inRealtime_ = true;
    return true;
}

void WindowsOs::leaveRealtime() {
    if (!inRealtime_) {
        return;
    }
    comm_.setThreadPriority(savedPriority_);
    inRealtime_ = false;
}

std::unique_ptr<SerialPortMap> WindowsOs::openSerialPortMap() {
    listed_.clear();
    return std::make_unique<ListingPortMap>(
        openMap_ ? openMap_() : std::make_unique<RegistrySerialPortMap>(), listed_);
}

}  // namespace platform
