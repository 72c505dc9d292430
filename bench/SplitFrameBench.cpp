#include "bench/SplitFrameBench.h"

#include <grp.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "device/ComPorts.h"
#include "device/Uart16550Registers.h"
#include "link/Uart.h"
#include "patterns/EepromTransfer.h"
#include "platform/os/LinuxOs.h"
#include "platform/portio/SerialDriverBackend.h"
#include "platform/portio/TSmallPort.h"
#include "sim/PtyUnit.h"
#include "tests/support/RealtimeKitStandIn.h"
#include "tests/support/TimedPortBackend.h"

namespace bench {

namespace {

constexpr std::int64_t SplitGapNs = 50'000'000;
constexpr std::size_t FrameBytes = 3;
// Above DialoutRtprio, so under SCHED_FIFO the unit's thread goes ahead of a writer held to that
// limit.
constexpr int UnitPriority = 20;

// Stamps every byte written to COM2's transmit register on the real clock, as it was written.
class Stamps final : public TimedAccessSink {
public:
    explicit Stamps(std::vector<std::int64_t>& stamps) : stamps_(stamps) {}
    void ended(const TimedAccess& access) override {
        if (access.kind != TimedAccess::Kind::Write) {
            return;
        }
        if (access.port == device::Com2Base && latchClosed_) {
            stamps_.push_back(access.endNs);
        }
        if (access.port == device::Com2Base + device::uart::RegLcr) {
            latchClosed_ = (access.value & 0x80) == 0;
        }
    }

private:
    std::vector<std::int64_t>& stamps_;
    bool latchClosed_ = false;
};

// Two processes that spin until they are ended.
class BusyCores {
public:
    BusyCores() {
        for (pid_t& child : children_) {
            child = fork();
            if (child == 0) {
                // volatile makes each step a real memory access, so the compiler cannot drop the
                // endless loop.
                volatile unsigned long spin = 0;
                for (;;) {
                    spin = spin + 1;
                }
            }
        }
    }
    ~BusyCores() {
        for (pid_t child : children_) {
            // A failed fork leaves -1, which must not reach kill: there it would signal every
            // process this one may signal.
            if (child > 0) {
                kill(child, SIGKILL);
                waitpid(child, nullptr, 0);
            }
        }
    }
    BusyCores(const BusyCores&) = delete;
    BusyCores& operator=(const BusyCores&) = delete;

private:
    pid_t children_[2] = {-1, -1};
};

// Crosses the pipe from the child as raw bytes, so it must stay trivially copyable: a string or
// vector member would arrive as pointers into another process.
struct Split {
    std::size_t frames = 0;
    std::size_t split = 0;
    double longestGapMs = 0;
    int failures = 0;
    bool realtime = false;
    bool throughKit = false;
};

// Who writes: the bench's own process, at the thread's own priority or at real-time priority
// where permitted; or an ordinary member of the dialout group under the limit that the
// packages' limits file grants, in a child process.
enum class Writer { Normal, Realtime, Dialout };

constexpr uid_t UnprivilegedUser = 65534;  // nobody
constexpr gid_t UnprivilegedGroup = 65534;
constexpr rlim_t DialoutRtprio = 10;

// One write+verify over the unit's terminal, counting the frames as the program wrote them.
Split writeOnce(const std::string& device, bool allowRealtime) {
    Split result;
    std::vector<std::int64_t> stamps;
    Stamps stamping(stamps);
    platform::LinuxOs os(platform::ComDeviceAssignment{{"COM2:", device}});
    os.setRealtimeAllowed(allowRealtime);
    platform::TSmallPort smallPort(std::make_unique<TimedPortBackend>(
        std::make_unique<platform::SerialDriverBackend>(os), stamping));
    smallPort.Open();
    if (os.claimComDevice("COM2:") == platform::InvalidHandle) {
        result.failures = 1;
        return result;
    }
    devlink::InitUart(smallPort, device::Com2Base);
    patterns::PatternImage image{};
    for (std::size_t a = 0; a < image.size(); ++a) {
        image[a] = std::uint8_t(0x55 ^ a);
    }
    const BusyCores busy;
    const devlink::Wire wire{smallPort, os, device::Com2Base};
    result.realtime = os.enterRealtime();
    os.leaveRealtime();
    result.failures = patterns::WriteEeprom(wire, image, nullptr, nullptr).verified() ? 0 : 1;
    for (std::size_t first = 0; first + FrameBytes <= stamps.size(); first += FrameBytes) {
        std::int64_t longest = 0;
        for (std::size_t i = first + 1; i < first + FrameBytes; ++i) {
            longest = std::max(longest, stamps[i] - stamps[i - 1]);
        }
        ++result.frames;
        result.split += longest > SplitGapNs ? 1 : 0;
        result.longestGapMs = std::max(result.longestGapMs, double(longest) / 1e6);
    }
    return result;
}

// writeOnce as nobody in the dialout group with RLIMIT_RTPRIO 10, as a login under the limits
// file gets; the unit's terminal is handed to that user. Where root may not raise that limit
// (a container without CAP_SYS_RESOURCE), the limit stays 0 and the program asks RealtimeKit,
// here the stand-in on the bus at `kitAddress`, as it would on such a desktop.
Split writeOnceAsDialout(const sim::PtyUnit& unit, const std::string& kitAddress) {
    Split result;
    // Stands for a failed transfer until the child's record replaces it, so every early return
    // counts as one failure with no frames.
    result.failures = 1;
    group* dialout = getgrnam("dialout");
    int pipe[2];
    // The pipe is opened last, so a refusal by the earlier conditions leaves no descriptors to
    // close.
    if (geteuid() != 0 || dialout == nullptr || ::pipe(pipe) != 0) {
        return result;
    }
    [[maybe_unused]] const int owned =
        chown(unit.terminalPath().c_str(), UnprivilegedUser, dialout->gr_gid);
    const gid_t groups[] = {dialout->gr_gid};
    const pid_t child = fork();
    if (child == 0) {
        ::close(pipe[0]);
        const rlimit limit{DialoutRtprio, DialoutRtprio};
        // Raising the hard limit needs root's rights, so it comes before they are given up below.
        const bool limited = setrlimit(RLIMIT_RTPRIO, &limit) == 0;
        setenv("DBUS_SYSTEM_BUS_ADDRESS", kitAddress.c_str(), 1);
        // The user must change last: once root is gone, the process may no longer set its groups.
        if (setgroups(1, groups) != 0 || setgid(UnprivilegedGroup) != 0 ||
            setuid(UnprivilegedUser) != 0) {
            _exit(1);
        }
        Split split = writeOnce(unit.devicePath(), true);
        split.throughKit = !limited;
        // _exit skips the exit handlers and the destructors of objects copied from the parent,
        // such as the unit, whose serving thread exists only there.
        _exit(::write(pipe[1], &split, sizeof split) == ssize_t(sizeof split) ? 0 : 1);
    }
    ::close(pipe[1]);
    Split reported;
    // With the parent's write end closed, a child that dies without reporting makes this read
    // return 0 instead of blocking, and the preset failure stands.
    if (child > 0 && ::read(pipe[0], &reported, sizeof reported) == ssize_t(sizeof reported)) {
        result = reported;
    }
    ::close(pipe[0]);
    if (child > 0) {
        waitpid(child, nullptr, 0);
    }
    return result;
}

Split writeAndVerify(Writer writer, int runs) {
    Split result;
    char folder[] = "/tmp/zentrova-bench-XXXXXX";
    // mkdtemp writes the chosen name into the array itself, so folder holds the real path from
    // here on.
    const bool made = writer == Writer::Dialout && mkdtemp(folder) != nullptr;
    std::unique_ptr<RealtimeKitStandIn> kit;
    if (made) {
        // mkdtemp makes the folder accessible to its owner only, and the child is no longer root
        // when it needs it.
        [[maybe_unused]] const int owned = chown(folder, UnprivilegedUser, UnprivilegedGroup);
        kit = std::make_unique<RealtimeKitStandIn>(folder, true);
    }
    for (int run = 0; run < runs; ++run) {
        sim::PtyUnit unit;
        std::thread serving([&] {
            // The unit stands for hardware of its own, which the load does not slow down.
            sched_param priority{};
            priority.sched_priority = UnitPriority;
            // Where the system refuses this, the thread simply serves at its normal priority.
            pthread_setschedparam(pthread_self(), SCHED_FIFO, &priority);
            unit.run();
        });
        const Split one = writer == Writer::Dialout
                              ? writeOnceAsDialout(unit, kit ? kit->address() : std::string())
                              : writeOnce(unit.devicePath(), writer == Writer::Realtime);
        unit.stop();
        serving.join();
        result.frames += one.frames;
        result.split += one.split;
        result.longestGapMs = std::max(result.longestGapMs, one.longestGapMs);
        result.failures += one.failures;
        // One run that got the priority is enough to mark the whole row.
        result.realtime = result.realtime || one.realtime;
        result.throughKit = result.throughKit || one.throughKit;
    }
    kit.reset();
    if (made) {
        std::filesystem::remove_all(folder);
    }
    return result;
}

}  // namespace

int timeSplitFrames(Table& table, int runs) {
    int failures = 0;
    for (const Writer writer : {Writer::Normal, Writer::Realtime, Writer::Dialout}) {
        const Split split = writeAndVerify(writer, runs);
        std::string priority = "normal";
        if (writer == Writer::Realtime) {
            priority = !split.realtime ? "refused" : geteuid() == 0 ? "root" : "realtime";
        } else if (writer == Writer::Dialout) {
            priority = !split.realtime ? "dialout:no" : split.throughKit ? "dialout+rk" : "dialout";
        }
        // No frames, as when the port could not be claimed, gives 0 rather than a division by
        // zero; 2 split frames of 256 give 0.78 %.
        table.add({"split frames, loaded write+verify", priority, runs, 0,
                   split.frames == 0 ? 0 : 100.0 * double(split.split) / double(split.frames),
                   "%"});
        table.add({"longest gap in a frame, loaded", priority, runs, 0, split.longestGapMs, "ms"});
        table.add({"failed write+verify, loaded", priority, runs, 0, double(split.failures), ""});
        failures += split.failures;
    }
    return failures;
}

}  // namespace bench
