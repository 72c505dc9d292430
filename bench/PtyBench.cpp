// Real-clock timing of the exchanges over a pseudo-terminal, paced as the serial driver paces
// them: how close each comes to the sum of its nominal pauses, and whether the unit kept up.
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

#include "platform/os/LinuxOs.h"
#include "sim/LaserUnit.h"
#include "sim/PtyUnit.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint8_t Probe = 0x45;
constexpr std::uint8_t ProbeAnswer = 0x4F;
constexpr std::uint8_t ReadByte = 0x52;
constexpr std::uint8_t WriteByte = 0x57;

double elapsedMs(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Sorts its own copy, so the caller's order stays. The index is cut down to a whole number: of 50
// values the median is index 24 and the 0.99 quantile index 48, the second largest. With one value
// each quantile is that value; there must be at least one, as size() - 1 wraps on an empty vector.
double quantile(std::vector<double> values, double q) {
    std::sort(values.begin(), values.end());
    return values[std::size_t(q * double(values.size() - 1))];
}

// Divides each run's time by the nominal one, so 1.0 means no overhead. The last column judges the
// median alone: a 20 ms probe passes up to 20.4 ms.
void reportRatio(const char* name, double nominalMs, int runs, const std::function<void()>& run) {
    std::vector<double> ratios;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        run();
        ratios.push_back(elapsedMs(start) / nominalMs);
    }
    std::printf("%-22s %5d %10.1f %10.4f %10.4f %8s\n", name, runs, nominalMs,
                quantile(ratios, 0.5), quantile(ratios, 0.99),
                quantile(ratios, 0.5) <= 1.02 ? "ok" : "OVER");
}

// The program's end of the terminal, written and read as the serial driver does.
class Terminal {
public:
    Terminal(const std::string& path, platform::Os& os)
        : fd_(::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK)), os_(os) {
        // Raw mode keeps the terminal layer from echoing, translating or line-buffering the frame
        // bytes.
        termios settings{};
        ::tcgetattr(fd_, &settings);
        ::cfmakeraw(&settings);
        ::cfsetispeed(&settings, B4800);
        ::cfsetospeed(&settings, B4800);
        ::tcsetattr(fd_, TCSANOW, &settings);
    }
    ~Terminal() { ::close(fd_); }
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    bool isOpen() const { return fd_ >= 0; }

    // Each byte followed by its pause.
    void send(std::array<std::uint8_t, 3> frame, unsigned pauseMs) {
        for (std::uint8_t byte : frame) {
            // A failed write drops the rest of the frame with its pauses, and the caller learns of
            // it only by the absence of a proper reply.
            if (::write(fd_, &byte, 1) != 1) {
                return;
            }
            os_.Sleep(pauseMs);
        }
    }

    // The frame, then the reply as it stands and the pause after it.
    std::optional<std::uint8_t> exchange(std::array<std::uint8_t, 3> frame, unsigned pauseMs) {
        // The pause after the third byte is all the time the unit has to answer: the descriptor is
        // non-blocking, so the one read below takes what is there or gives up. With 5 ms pauses an
        // exchange is nominally 3 * 5 + 5 = 20 ms.
        send(frame, pauseMs);
        std::uint8_t reply = 0;
        const bool answered = ::read(fd_, &reply, 1) == 1;
        os_.Sleep(5);
        return answered ? std::optional(reply) : std::nullopt;
    }

    void flushInput() { ::tcflush(fd_, TCIFLUSH); }

private:
    int fd_;
    platform::Os& os_;
};

}  // namespace

int main() {
    sim::PtyUnit unit;
    std::thread server([&] { unit.run(); });
    platform::LinuxOs os;
    Terminal terminal(unit.devicePath(), os);
    if (!terminal.isOpen()) {
        std::printf("cannot open %s\n", unit.devicePath().c_str());
        // The thread must be stopped and joined on each way out, since destroying a joinable
        // std::thread ends the program.
        unit.stop();
        server.join();
        return 1;
    }

    std::printf("%-22s %5s %10s %10s %10s %8s\n", "operation", "runs", "nominal ms", "median",
                "p99", "target");
    int unanswered = 0;
    reportRatio("probe", 20.0, 50, [&] {
        terminal.flushInput();
        // An empty optional equals no byte value, so a missing reply counts the same as a wrong
        // one.
        unanswered += terminal.exchange({Probe, 0, 0}, 5) == ProbeAnswer ? 0 : 1;
    });

    const auto stored = unit.snapshot().eeprom;
    int misread = 0;
    reportRatio("EEPROM read", 128 * 20.0, 1, [&] {
        for (std::uint8_t a = 0; a < sim::LaserUnit::EepromSize; ++a) {
            misread += terminal.exchange({ReadByte, a, a}, 5) == stored[a] ? 0 : 1;
        }
    });

    int unverified = 0;
    // A write frame has three 10 ms pauses and reads no reply. With the single 100 ms wait and the
    // reads back, that makes 3840 + 100 + 2560 = 6500 ms.
    reportRatio("EEPROM write+verify", 128 * 30.0 + 100 + 128 * 20.0, 1, [&] {
        // Each address gets a value of its own, 255 at address 0 and 254 at address 1, so a byte
        // stored at the wrong address is noticed.
        const auto written = [](std::uint8_t a) { return std::uint8_t(255 - a); };
        for (std::uint8_t a = 0; a < sim::LaserUnit::EepromSize; ++a) {
            terminal.send({WriteByte, a, written(a)}, 10);
        }
        os.Sleep(100);
        for (std::uint8_t a = 0; a < sim::LaserUnit::EepromSize; ++a) {
            unverified += terminal.exchange({ReadByte, a, 0}, 5) == written(a) ? 0 : 1;
        }
    });

    unit.stop();
    server.join();
    std::printf("%d probes unanswered, %d bytes misread, %d writes not verified\n", unanswered,
                misread, unverified);
    // Only lost or wrong bytes fail the program; a ratio marked OVER does not change the exit
    // status.
    return unanswered != 0 || misread != 0 || unverified != 0 ? 1 : 0;
}
