#include "platform/os/LinuxOs.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace platform {

namespace {

// Until the serial port map is read from the system, Linux offers no key at all, which leaves
// the port list as it is.
class EmptySerialPortMap final : public SerialPortMap {
public:
    bool keyExists(const std::string&) override { return false; }
    bool openKey(const std::string&) override { return false; }
    std::vector<std::string> valueNames() override { return {}; }
    std::string readString(const std::string&) override { return {}; }
};

void addNs(timespec& t, long long ns) {
    t.tv_sec += static_cast<time_t>(ns / 1'000'000'000);
    t.tv_nsec += static_cast<long>(ns % 1'000'000'000);
    if (t.tv_nsec >= 1'000'000'000) {
        t.tv_nsec -= 1'000'000'000;
        ++t.tv_sec;
    }
}

}  // namespace

ComDeviceAssignment defaultComDevices() {
    return {{"COM1:", "/dev/ttyS0"}, {"COM2:", "/dev/ttyS1"}};
}

LinuxOs::LinuxOs(ComDeviceAssignment devices) : devices_(std::move(devices)) {
    // The default 50 us slack adds up over the 256 pauses of an EEPROM transfer.
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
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
    return static_cast<Handle>(fd);
}

bool LinuxOs::releaseComDevice(Handle handle) {
    if (handle < 3 || handle == InvalidHandle) {
        return false;
    }
    return ::close(static_cast<int>(handle)) == 0;
}

void LinuxOs::Sleep(unsigned ms) {
    // An absolute deadline: a wake-up by a signal resumes the same wait instead of a new one.
    timespec deadline{};
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    addNs(deadline, static_cast<long long>(ms) * 1'000'000);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
    }
}

std::unique_ptr<SerialPortMap> LinuxOs::openSerialPortMap() {
    return std::make_unique<EmptySerialPortMap>();
}

}  // namespace platform
