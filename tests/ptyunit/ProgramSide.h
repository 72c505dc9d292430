/*
 * Plays the program in the terminal tests: it opens the device by path, sets the line, writes
 * bytes with pauses and polls for single-byte answers. The descriptor is non-blocking, so a
 * missing answer ends in a time-out and not in a hung test.
 */
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "sim/PtyUnit.h"
#include "tests/support/ServedUnit.h"

constexpr std::chrono::milliseconds ReplyTimeout{1000};

// The program's end of the terminal, opened as its serial driver opens it.
class ProgramSide {
public:
    // A failed open leaves `fd` at -1 and is not reported here; it shows when setLine() returns
    // false or send() fails its assertion. O_NOCTTY keeps the terminal from becoming the test
    // process's controlling one.
    explicit ProgramSide(const std::string& path)
        : fd(::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK)) {}
    ~ProgramSide() { close(); }
    ProgramSide(const ProgramSide&) = delete;
    ProgramSide& operator=(const ProgramSide&) = delete;

    // `format` is the CSIZE, PARENB, PARODD and CSTOPB bits.
    bool setLine(speed_t speed, tcflag_t format) {
        termios settings{};
        if (::tcgetattr(fd, &settings) != 0) {
            return false;
        }
        ::cfmakeraw(&settings);
        // The old format bits go first, as OR alone could not turn CS8 into CS7 or take a stop bit
        // back. CLOCAL ignores the modem lines and CREAD enables reception.
        settings.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB);
        settings.c_cflag |= format | CLOCAL | CREAD;
        ::cfsetispeed(&settings, speed);
        ::cfsetospeed(&settings, speed);
        return ::tcsetattr(fd, TCSANOW, &settings) == 0;
    }

    // One write() per byte with `pause` after each but the last.
    void send(const std::vector<std::uint8_t>& bytes,
              std::chrono::milliseconds pause = std::chrono::milliseconds(5)) {
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (i != 0) {
                std::this_thread::sleep_for(pause);
            }
            // A failure here ends send() only; the calling test goes on.
            ASSERT_EQ(::write(fd, &bytes[i], 1), 1);
        }
    }

    // May be called more than once: `fd` becomes -1, so the destructor does not close a descriptor
    // number that has since been reused.
    void close() {
        if (fd >= 0) {
            ::close(fd);
            fd = -1;
        }
    }

    // The first byte to arrive, or nothing after ReplyTimeout. It reads before it waits, so a byte
    // already there returns at once; otherwise each poll waits up to 10 ms.
    std::optional<std::uint8_t> reply() {
        const auto deadline = std::chrono::steady_clock::now() + ReplyTimeout;
        do {
            std::uint8_t byte = 0;
            if (::read(fd, &byte, 1) == 1) {
                return byte;
            }
            pollfd readable{fd, POLLIN, 0};
            ::poll(&readable, 1, 10);
        } while (std::chrono::steady_clock::now() < deadline);
        return std::nullopt;
    }

    int fd;
};
